// The module against quarvex-solve: the same problem file and the same presses give the same
// record, byte for byte (tableaux, log, boxes, outcome, snapshots, sensitivity report), and the
// same refusals.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync, writeFileSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { loadEngine, root, solve, solveInModule, solveNative } from "./module.mjs";

// Compares one run; a press that quarvex-solve refuses (exit 2) must be refused by the session
// too, with the window's text in the message.
function compare(engine, file, options, label) {
  const native = solveNative(file, options);
  const web = solveInModule(engine, readFileSync(file), options);
  if (native.status === 2) {
    assert.ok(
      web.refused,
      `${label}: quarvex-solve refused (${native.stderr.trim()}), the module did not`,
    );
    assert.ok(
      native.stderr.includes(web.refused),
      `${label}: refusals differ:\n${native.stderr}\n${web.refused}`,
    );
    return "refused";
  }
  assert.equal(native.status, 0, `${label}: quarvex-solve failed: ${native.stderr}`);
  assert.ok(!web.refused, `${label}: the module refused: ${web.refused}`);
  if (web.json !== native.stdout)
    assert.fail(`${label}: the records differ\n${firstDifference(native.stdout, web.json)}`);
  return "same";
}

// Where two long texts part, with a little of each around it (the records run to megabytes).
function firstDifference(expected, actual) {
  let i = 0;
  while (i < expected.length && expected[i] === actual[i]) i += 1;
  const around = (text) => JSON.stringify(text.slice(Math.max(0, i - 60), i + 60));
  return `at character ${i}:\n  quarvex-solve ${around(expected)}\n  module        ${around(actual)}`;
}

// Press patterns on every file: the automatic run, straight to the end, a step then the end, and
// key elements by hand (some of which the window refuses).
const patterns = [
  undefined,
  ["result"],
  ["auto", "result"],
  ["auto", "auto", "auto"],
  ["manual:1:1", "auto", "auto", "auto", "auto"],
  ["manual:2:1", "result"],
  ["manual:1:2", "manual:2:2", "auto"],
  ["manual:9:1"],
  ["result", "manual:1:3", "auto"],
];

const examples = readdirSync(path.join(root, "examples"))
  .filter((name) => name.endsWith(".txt"))
  .map((name) => path.join(root, "examples", name));

test("every example with every press pattern, in both number modes", async () => {
  const engine = await loadEngine();
  let refused = 0;
  for (const file of examples)
    for (const presses of patterns)
      for (const decimal of [false, true]) {
        const label = `${path.basename(file)} ${presses ?? "auto…"}${decimal ? " --decimal" : ""}`;
        if (compare(engine, file, { presses, decimal }, label) === "refused") refused += 1;
      }
  // The patterns are meant to reach the refusal of a key element too.
  assert.ok(refused > 0, "no pattern was refused: the refusals went untested");
});

test("the Netlib instances straight to the end", async () => {
  const engine = await loadEngine();
  const folder = path.join(root, "tests/data/netlib");
  for (const name of readdirSync(folder).filter((n) => n.endsWith(".txt")))
    compare(engine, path.join(folder, name), { presses: ["result"] }, name);
});

// A small generator with a seed, so that a failure can be repeated.
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// A random problem file: small sizes, numbers of every form a cell takes (integers, fractions,
// decimals, negatives, zeros), every relation, either goal.
function randomProblem(next) {
  const pick = (list) => list[Math.floor(next() * list.length)];
  const number = () =>
    pick([
      () => String(Math.floor(next() * 21) - 10),
      () => `${Math.floor(next() * 19) - 9}/${1 + Math.floor(next() * 7)}`,
      () => (Math.floor(next() * 200) / 10 - 10).toFixed(1),
      () => "0",
    ])();
  const m = 1 + Math.floor(next() * 4),
    n = 1 + Math.floor(next() * 4);
  const lines = [`${m} ${n}`];
  for (let i = 0; i < m; i += 1) {
    const row = Array.from({ length: n }, number);
    lines.push([...row, pick(["<=", ">=", "="]), number()].join(" ") + " ");
  }
  lines.push(pick(["max", "min"]));
  lines.push(Array.from({ length: n }, number).join(" ") + " ");
  lines.push("");
  return { text: lines.join("\r\n"), m, n };
}

function randomPresses(next, m, n) {
  if (next() < 0.25) return undefined;
  return Array.from({ length: 1 + Math.floor(next() * 5) }, () => {
    const u = next();
    if (u < 0.45) return "auto";
    if (u < 0.6) return "result";
    return `manual:${1 + Math.floor(next() * (m + 1))}:${1 + Math.floor(next() * (n + m + 1))}`;
  });
}

test("300 random problems with random presses", async () => {
  const engine = await loadEngine();
  const next = random(20270104);
  const folder = mkdtempSync(path.join(tmpdir(), "quarvex-web-"));
  for (let i = 0; i < 300; i += 1) {
    const { text, m, n } = randomProblem(next);
    const file = path.join(folder, `random-${i}.txt`);
    writeFileSync(file, text);
    const presses = randomPresses(next, m, n);
    compare(
      engine,
      file,
      { presses, decimal: next() < 0.3 },
      `random ${i} ${presses ?? "auto…"}:\n${text}`,
    );
  }
});

test("a problem file round trip through the module keeps every byte", async () => {
  const engine = await loadEngine();
  for (const file of examples) {
    const bytes = readFileSync(file);
    engine.setBytes(bytes);
    const opened = engine.command({ cmd: "fromFile" });
    const saved = engine.command({ cmd: "toFile", problem: opened.problem });
    assert.ok(saved.size > 0, path.basename(file));
    engine.setBytes(engine.bytes());
    assert.deepEqual(
      engine.command({ cmd: "fromFile" }).problem,
      opened.problem,
      path.basename(file),
    );
  }
});

test("a damaged file and a faulty cell are refused with the windows' messages", async () => {
  const engine = await loadEngine();
  engine.setBytes(new TextEncoder().encode("2 2\r\n1 1 <= 4 \r\n"));
  const truncated = engine.command({ cmd: "fromFile" });
  assert.ok(truncated.refusal && truncated.refusal.text.length > 0);
  const problem = engine.command({ cmd: "new", m: 2, n: 2 }).problem;
  const fault = engine.command({ cmd: "compute", problem, numberMode: 0 }).fault;
  assert.deepEqual([fault.grid, fault.row, fault.col], ["matrix", 1, 0]);
  assert.equal(fault.caption, "Ошибка ввода");
  assert.deepEqual(engine.command({ cmd: "new", m: 0, n: 2 }).refusal.caption, "Ошибка ввода");
});

// The workbook of "Excel" against quarvex-solve --xlsx: every sheet's cells the same (the files
// differ in the time they were made).
test("the workbook holds what quarvex-solve's holds", async () => {
  const { spawnSync } = await import("node:child_process");
  const engine = await loadEngine();
  const folder = mkdtempSync(path.join(tmpdir(), "quarvex-workbook-"));
  const sheets = (file, out) => {
    const run = spawnSync("xlsx2csv", ["-a", file, out], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    return Object.fromEntries(
      readdirSync(out).map((name) => [name, readFileSync(path.join(out, name), "utf8")]),
    );
  };
  for (const [name, presses] of [
    ["furniture_captions.txt", undefined],
    ["artificial_start.txt", ["auto", "manual:1:2"]],
    ["unbounded.txt", ["result"]],
  ]) {
    const file = path.join(root, "examples", name);
    const native = path.join(folder, `${name}.native.xlsx`);
    spawnSync(solve, ["--xlsx", native, ...(presses ? ["--press", presses.join(",")] : []), file]);
    solveInModule(engine, readFileSync(file), { presses });
    const answer = engine.command({ cmd: "workbook" });
    if (answer.refusal) {
      assert.equal(
        existsSync(native),
        false,
        `${name}: the module refused (${answer.refusal.text}), quarvex-solve wrote`,
      );
      continue;
    }
    const web = path.join(folder, `${name}.web.xlsx`);
    writeFileSync(web, engine.bytes());
    assert.deepEqual(
      sheets(web, path.join(folder, `${name}.web`)),
      sheets(native, path.join(folder, `${name}.native`)),
      name,
    );
    assert.match(answer.name, /^quarvex-\d{4}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2}\.xlsx$/);
  }
});
