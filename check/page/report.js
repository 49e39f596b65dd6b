// The report page's script: draws the run's paths beside the converged ones
// and the refined steps with plotly.js, from the figures that
// twostars-check wrote into the page as data. Every figure arrives as the
// text the report or the trajectory files give it, and reaches the page as
// text, never as markup.
"use strict";

(() => {
  const data = JSON.parse(document.getElementById("report-data").textContent);
  const bodies = data.bodies;
  const planet = bodies.length - 1;
  const config = {displaylogo: false, responsive: true};

  // A coordinate's text as a number, or null, a gap in a path, for inf and
  // nan.
  const value = (text) => {
    const number = Number(text);
    return Number.isFinite(number) ? number : null;
  };
  const numbers = (path) => ({x: path.x.map(value), y: path.y.map(value), z: path.z.map(value)});
  const position = (path, k) => `(${path.x[k]}, ${path.y[k]}, ${path.z[k]})`;

  // A body's record k stands at time level k + firstLevel.
  const recordAt = (body, level) => level - body.firstLevel;
  const timesOf = (body) => data.times.slice(body.firstLevel);

  const element = (name, text, className) => {
    const node = document.createElement(name);
    if (text !== undefined) node.textContent = text;
    if (className) node.className = className;
    return node;
  };
  const row = (cells) => {
    const tr = document.createElement("tr");
    for (const [text, className, span] of cells) {
      const td = element("td", text, className);
      if (span) td.colSpan = span;
      tr.append(td);
    }
    return tr;
  };

  document.getElementById("tolerance").textContent =
    `A path departs where it lies farther than ${data.tolerance} from the converged one, ` +
    `integrated by Bulirsch-Stoer extrapolation to ${data.referenceTolerance} per step.`;
  const verdicts = document.getElementById("verdicts");
  data.verdicts.forEach((sentence) => verdicts.append(element("li", sentence)));

  // The 3D view: the run's paths bold and solid, the converged ones thin and
  // dashed, then the planet at the chosen step, the marks, and the bodies
  // at the chosen time.
  const pathTrace = (body, path, converged) => {
    const points = numbers(path);
    return {
      type: "scatter3d",
      mode: "lines",
      name: body.label + (converged ? " (converged)" : ""),
      ...points,
      line: {color: body.colour, width: converged ? 3 : 5, dash: converged ? "dash" : "solid"},
      customdata: timesOf(body),
      text: path.x.map((_, k) => position(path, k)),
      hovertemplate: "%{fullData.name}<br>t = %{customdata}<br>%{text}<extra></extra>",
    };
  };
  const traces = [
    ...bodies.map((body) => pathTrace(body, body.run, false)),
    ...bodies.map((body) => pathTrace(body, body.converged, true)),
  ];

  const refinedTrace = traces.length;
  const refinedColour = "#cc79a7";
  const refined = (row) => ({
    ...pathTrace(bodies[planet], row.planet, false),
    name: `Planet, step ${row.step}`,
    line: {color: refinedColour, width: 3, dash: "dot"},
  });
  traces.push(refined(data.refinement[0]));

  const departs = bodies[planet].departure;
  if (departs !== null) {
    const k = recordAt(bodies[planet], departs);
    const run = bodies[planet].run;
    traces.push({
      type: "scatter3d",
      mode: "markers",
      name: `Planet departs, t = ${data.times[departs]}`,
      x: [value(run.x[k])],
      y: [value(run.y[k])],
      z: [value(run.z[k])],
      marker: {color: bodies[planet].colour, symbol: "x", size: 7},
      text: [position(run, k)],
      hovertemplate: "%{fullData.name}<br>%{text}<extra></extra>",
    });
  }
  if (data.approaches.length > 0) {
    traces.push({
      type: "scatter3d",
      mode: "markers",
      name: "Closest approaches (converged)",
      x: data.approaches.map((a) => value(a.position[0])),
      y: data.approaches.map((a) => value(a.position[1])),
      z: data.approaches.map((a) => value(a.position[2])),
      marker: {color: "#000000", symbol: "diamond", size: 3},
      text: data.approaches.map((a) => `${a.star} at t = ${a.time}, ${a.distance} away`),
      hovertemplate: "%{text}<extra></extra>",
    });
  }

  // The bodies at a time level: the run's as dots, the converged as rings,
  // and a row of the readout for each.
  const levelMarks = (level) => {
    const run = {x: [], y: [], z: []};
    const converged = {x: [], y: [], z: []};
    const rows = [];
    for (const body of bodies) {
      const k = recordAt(body, level);
      for (const axis of ["x", "y", "z"]) {
        run[axis].push(k < 0 ? null : value(body.run[axis][k]));
        converged[axis].push(k < 0 ? null : value(body.converged[axis][k]));
      }
      rows.push(
        k < 0
          ? [[body.label], ["no record at this time", "", 2]]
          : [
              [body.label],
              [`${position(body.run, k)}\n${position(body.converged, k)}`, "number"],
              [body.deviation[k], "number"],
            ],
      );
    }
    return {run, converged, rows};
  };
  const nowRun = traces.length;
  const nowConverged = nowRun + 1;
  const marks = (points, symbol, name) => ({
    type: "scatter3d",
    mode: "markers",
    name,
    showlegend: false,
    ...points,
    marker: {color: bodies.map((body) => body.colour), symbol, size: 5},
    hoverinfo: "skip",
  });
  const start = levelMarks(0);
  traces.push(
    marks(start.run, "circle", "run at t"),
    marks(start.converged, "circle-open", "converged at t"),
  );

  // Equal scales on the three axes over a box around the given paths.
  const frame = (paths) => {
    const axes = ["x", "y", "z"];
    const low = {}, high = {};
    for (const path of paths) {
      for (const axis of axes) {
        for (const v of path[axis]) {
          if (v === null) continue;
          low[axis] = Math.min(low[axis] ?? v, v);
          high[axis] = Math.max(high[axis] ?? v, v);
        }
      }
    }
    const span = Math.max(...axes.map((a) => high[a] - low[a])) * 1.05 || 1;
    const scene = {aspectmode: "manual", aspectratio: {}, camera: {eye: {x: 1.2, y: -1.5, z: 0.7}}};
    for (const axis of axes) {
      const middle = (low[axis] + high[axis]) / 2;
      const half = Math.max(high[axis] - low[axis], span * 0.02) * 0.525;
      scene.aspectratio[axis] = (2 * half) / span;
      // As many ticks as the axis' length has room for.
      scene[axis + "axis"] = {
        range: [middle - half, middle + half],
        title: {text: axis},
        nticks: Math.max(2, Math.round(8 * scene.aspectratio[axis])),
      };
    }
    return scene;
  };
  const everything = bodies.flatMap((body) => [numbers(body.run), numbers(body.converged)]);
  const stars = bodies
    .slice(0, planet)
    .flatMap((body) => [numbers(body.run), numbers(body.converged)]);
  const views = {"frame-all": frame(everything), "frame-stars": frame(stars)};

  const paths = document.getElementById("paths");
  const layout = {
    margin: {l: 0, r: 0, t: 0, b: 0},
    legend: {x: 0, y: 1, bgcolor: "rgba(255,255,255,0.8)", font: {size: 11}},
    scene: views["frame-all"],
    uirevision: "paths",
  };

  // The readout and the marks at the time of a level.
  const readout = document.querySelector("#readout tbody");
  const slider = document.getElementById("time");
  slider.min = data.times[0];
  slider.max = data.times[data.times.length - 1];
  slider.step = data.step;
  slider.value = data.times[0];
  const shownTime = document.getElementById("time-value");
  const levelOf = () => Math.round(Number(slider.value) / value(data.step));
  const showTime = () => {
    const level = levelOf();
    const now = levelMarks(level);
    shownTime.textContent = `t = ${data.times[level]}`;
    readout.replaceChildren(...now.rows.map(row));
    if (paths.data) {
      Plotly.restyle(
        paths,
        {
          x: [now.run.x, now.converged.x],
          y: [now.run.y, now.converged.y],
          z: [now.run.z, now.converged.z],
        },
        [nowRun, nowConverged],
      );
    }
  };
  slider.addEventListener("input", showTime);

  const play = document.getElementById("play");
  let playing = null;
  const stop = () => {
    clearInterval(playing);
    playing = null;
    play.textContent = "Play";
  };
  play.addEventListener("click", () => {
    if (playing !== null) {
      stop();
      return;
    }
    if (levelOf() === data.times.length - 1) slider.value = 0;
    play.textContent = "Pause";
    playing = setInterval(() => {
      if (levelOf() >= data.times.length - 1) {
        stop();
        return;
      }
      slider.value = data.times[levelOf() + 1];
      showTime();
    }, 80);
  });

  const stepChoice = document.getElementById("step");
  data.refinement.forEach((r, i) => stepChoice.append(new Option(r.step, String(i))));
  stepChoice.addEventListener("change", () => {
    const chosen = refined(data.refinement[Number(stepChoice.value)]);
    Plotly.restyle(
      paths,
      {x: [chosen.x], y: [chosen.y], z: [chosen.z], name: chosen.name, text: [chosen.text]},
      [refinedTrace],
    );
  });

  for (const id of Object.keys(views)) {
    document.getElementById(id).addEventListener("click", () => {
      for (const other of Object.keys(views)) {
        document.getElementById(other).setAttribute("aria-pressed", String(other === id));
      }
      const {camera, ...scene} = views[id];
      Plotly.relayout(paths, {scene: {...scene, camera: paths.layout.scene.camera}});
    });
  }

  // Every path can be hidden and shown from the keyboard too, as from the
  // legend.
  const shown = document.getElementById("shown");
  traces.slice(0, 2 * bodies.length + 1).forEach((trace, i) => {
    const label = element("label");
    const box = element("input");
    box.type = "checkbox";
    box.checked = true;
    box.addEventListener("change", () => {
      Plotly.restyle(paths, {visible: box.checked ? true : "legendonly"}, [i]);
    });
    const swatch = element("span", "", "swatch");
    swatch.style.background = trace.line.color;
    label.append(box, swatch, trace.name);
    shown.append(label);
  });
  stepChoice.addEventListener("change", () => {
    shown.querySelectorAll("label")[refinedTrace].lastChild.textContent =
      paths.data[refinedTrace].name;
  });

  // Each body's distance from its converged path, on a log scale, with the
  // tolerance.
  const deviations = bodies.map((body) => ({
    type: "scatter",
    mode: "lines",
    name: body.label,
    x: timesOf(body).map(value),
    y: body.deviation.map((d) => (value(d) > 0 ? value(d) : null)),
    line: {color: body.colour, width: 2},
    hovertemplate: "%{fullData.name}<br>t = %{x}<br>%{y:.3g}<extra></extra>",
  }));
  deviations.push({
    type: "scatter",
    mode: "lines",
    name: `tolerance ${data.tolerance}`,
    x: [value(data.times[0]), value(data.times[data.times.length - 1])],
    y: [value(data.tolerance), value(data.tolerance)],
    line: {color: "#555555", width: 1.5, dash: "dash"},
    hoverinfo: "skip",
  });

  const tables = () => {
    const refinement = document.querySelector("#refinement tbody");
    for (const r of data.refinement) {
      refinement.append(row([[r.step], [r.largest, "number"], [r.departure]]));
    }
    const approaches = document.querySelector("#approaches tbody");
    for (const a of data.approaches) {
      approaches.append(
        row([
          [a.star],
          [a.time, "number"],
          [a.distance, "number"],
          [a.encounterTime, "number"],
          [a.steps, "number"],
        ]),
      );
    }
  };

  tables();
  showTime();
  Promise.all([
    Plotly.newPlot(paths, traces, layout, config),
    Plotly.newPlot(
      "deviations",
      deviations,
      {
        margin: {l: 70, r: 10, t: 10, b: 50},
        xaxis: {title: {text: "t"}},
        yaxis: {type: "log", title: {text: "distance from the converged path"}, exponentformat: "power"},
        legend: {x: 1, xanchor: "right", y: 0},
      },
      config,
    ),
  ]).then(() => {
    document.body.dataset.drawn = "true";
  });
})();
