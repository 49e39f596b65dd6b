// The page that twostars-check --html writes for the real run's files, opened
// from disk in headless Chromium with SwiftShader's WebGL: it asks for
// nothing outside itself, logs no error, shows the records of the chosen
// time as the files write them, draws the chosen step, and names the paths
// in its legend. With TWOSTARS_SCREENSHOT set, it also saves a picture of
// the page there.
"use strict";

const assert = require("node:assert/strict");
const childProcess = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");

const {chromium} = require(process.env.PLAYWRIGHT_CORE);

const run = (program, args, cwd) => childProcess.spawnSync(program, args, {cwd, encoding: "utf8"});

// A run's files, its reference and its page, made once.
const dir = fs.mkdtempSync(path.join(os.tmpdir(), "twostars-page-"));
const page = path.join(dir, "report.html");
assert.equal(run(process.env.TWOSTARS_EXECUTABLE, [], dir).status, 0);
const checked = run(process.env.TWOSTARS_CHECK_EXECUTABLE, ["--html", page], dir);
assert.equal(checked.status, 1, checked.stderr);

// The three coordinates of a file's record, as the file writes them.
const record = (file, k) => fs.readFileSync(path.join(dir, file), "utf8").split("\n")[k].trim().split(/ +/);

let browser;
let tab;
const requests = [];
const errors = [];

test.before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM,
    args: [
      "--enable-unsafe-swiftshader",
      "--use-angle=swiftshader",
      "--disable-background-networking",
      "--disable-component-update",
      "--no-first-run",
      "--disable-sync",
    ],
  });
  tab = await browser.newPage({viewport: {width: 1280, height: 800}});
  tab.on("request", (request) => requests.push(request.url()));
  tab.on("console", (message) => message.type() === "error" && errors.push(message.text()));
  tab.on("pageerror", (error) => errors.push(error.message));
  await tab.goto("file://" + page);
  await tab.waitForSelector("body[data-drawn='true']", {timeout: 60000});
});

test.after(async () => {
  await browser.close();
  fs.rmSync(dir, {recursive: true});
});

test("asks for nothing outside the file and logs no error", () => {
  assert.deepEqual(
    requests.filter((url) => !url.startsWith("file:") && !url.startsWith("data:")),
    [],
  );
  assert.deepEqual(errors, []);
});

test("names the run's and the converged paths in the legend", async () => {
  const names = await tab.locator("#paths .legendtext").allTextContents();
  for (const body of ["Star 1", "Star 2", "Planet"]) {
    assert.ok(names.includes(body), names.join(", "));
    assert.ok(names.includes(`${body} (converged)`), names.join(", "));
  }
});

test("shows the records of the chosen time as the files write them", async () => {
  // t = 2.5: the planet's record 100 and the stars' record 99.
  await tab.getByLabel("time", {exact: true}).fill("2.5");
  const rows = await tab.locator("#readout tbody tr").allInnerTexts();
  const files = [
    ["Star1.txt", 99],
    ["Star2.txt", 99],
    ["Planet.txt", 100],
  ];
  assert.equal(rows.length, 3);
  files.forEach(([file, k], b) => {
    const shown = rows[b];
    assert.ok(shown.includes(`(${record(file, k).join(", ")})`), `${file}: ${shown}`);
    assert.ok(shown.includes(`(${record(path.join("reference", file), k).join(", ")})`), shown);
  });
  assert.equal(await tab.locator("#time-value").innerText(), "t = 2.5");
});

test("draws the planet at the finest step when it is chosen", async () => {
  const view = tab.locator("#paths");
  const before = await view.screenshot();
  const step = tab.getByLabel("step", {exact: true});
  const choices = await step.locator("option").allTextContents();
  assert.equal(choices[0], "0.025 / 2^0 = 0.025");
  await step.selectOption({index: choices.length - 1});
  // The view redraws when the browser next paints, which a loaded machine
  // may put off; give it ten seconds.
  await tab.waitForFunction(
    (name) => [...document.querySelectorAll("#paths .legendtext")].some((e) => e.textContent === name),
    `Planet, step ${choices.at(-1)}`,
    {timeout: 10000},
  );
  let after = await view.screenshot();
  for (const deadline = Date.now() + 10000; after.equals(before) && Date.now() < deadline; ) {
    await tab.waitForTimeout(100);
    after = await view.screenshot();
  }
  assert.notDeepEqual(after, before);
  if (process.env.TWOSTARS_SCREENSHOT) {
    await tab.getByRole("button", {name: "The stars"}).click();
    await tab.getByLabel("time", {exact: true}).fill("0.5");
    await tab.waitForTimeout(300);
    await tab.screenshot({path: process.env.TWOSTARS_SCREENSHOT});
  }
});
