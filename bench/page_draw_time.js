// Prints how long headless Chromium takes to draw the report page, from
// opening the file to the last plot drawn: the median over fresh tabs of
// one browser, after one tab that warms it up.
// Usage: node bench/page_draw_time.js PAGE [TABS]
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const {chromium} = require(process.env.PLAYWRIGHT_CORE ||
  path.join(__dirname, "..", "node_modules", "playwright-core"));

// Chromium from the setting, or else the one on PATH.
const chromiumPath = () =>
  process.env.CHROMIUM ||
  process.env.PATH.split(path.delimiter)
    .map((dir) => path.join(dir, "chromium"))
    .find((file) => fs.existsSync(file));

(async () => {
  const page = path.resolve(process.argv[2]);
  const tabs = Number(process.argv[3] || 9);
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader",
           "--disable-background-networking", "--disable-component-update"],
  });
  const times = [];
  for (let i = 0; i <= tabs; ++i) {
    const tab = await browser.newPage({viewport: {width: 1280, height: 800}});
    const start = Date.now();
    await tab.goto("file://" + page);
    await tab.waitForSelector("body[data-drawn='true']", {timeout: 60000});
    if (i > 0) times.push(Date.now() - start);
    await tab.close();
  }
  await browser.close();
  times.sort((a, b) => a - b);
  console.log(`${times[Math.floor(times.length / 2)]} ${times[0]} ${times[times.length - 1]}`);
})();
