// The built module and quarvex-solve, for the Node tests: where they are (scripts/web.sh test sets
// QUARVEX_SITE, QUARVEX_SOLVE and QUARVEX_ROOT) and one run of each on the same problem file.
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import { spawnSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";

const require = createRequire(import.meta.url);
export const root =
  process.env.QUARVEX_ROOT ?? path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const site = process.env.QUARVEX_SITE ?? path.join(root, "build-web/site");
export const solve =
  process.env.QUARVEX_SOLVE ?? path.join(root, "build/quarvex/cli/quarvex-solve");

const { QuarvexEngine } = require(path.join(site, "engine.js"));

// A new module (a new session) each time: a page opened afresh.
export async function loadEngine() {
  const createQuarvex = require(path.join(site, "quarvex.js"));
  const module = await createQuarvex({ wasmBinary: readFileSync(path.join(site, "quarvex.wasm")) });
  return new QuarvexEngine(module);
}

// quarvex-solve --json --ranges on a file (in the language `lang`, when given): {status, stdout,
// stderr}.
export function solveNative(file, { presses, decimal, lang } = {}) {
  const args = ["--json", "--ranges"];
  if (lang) args.push("--lang", lang);
  if (decimal) args.push("--decimal");
  if (presses) args.push("--press", presses.join(","));
  args.push(file);
  const run = spawnSync(solve, args, { encoding: "utf8", maxBuffer: 1 << 28 });
  return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

// The same run through the page's session: "Открыть" on the file's bytes, "Вычислить", then the
// presses ("auto", "result", "manual:R:K"), or "Авто" until it is disabled. Returns the record's
// JSON text, or why the run stopped short: {refused: text} for a problem or a key element that
// the windows refuse.
export function solveInModule(engine, bytes, { presses, decimal } = {}) {
  engine.setBytes(bytes);
  const opened = engine.command({ cmd: "fromFile" });
  if (opened.refusal) return { refused: opened.refusal.text };
  const computed = engine.command({
    cmd: "compute",
    problem: opened.problem,
    numberMode: decimal ? 1 : 0,
  });
  if (computed.fault) return { refused: `${computed.fault.caption}: ${computed.fault.message}` };
  if (computed.refusal) return { refused: `${computed.refusal.caption}: ${computed.refusal.text}` };
  let view = computed.view;
  if (presses) {
    for (const press of presses) {
      const [kind, r, k] = press.split(":");
      const answer =
        kind === "manual"
          ? engine.command({ cmd: "manual", r: Number(r), k: Number(k) })
          : engine.command({ cmd: kind });
      if (answer.error) throw new Error(answer.error);
      if (answer.refused) return { refused: answer.messages[0].text, press };
      view = answer.view;
    }
  } else {
    while (view.auto) view = engine.command({ cmd: "auto" }).view;
  }
  return { json: engine.commandText({ cmd: "runJson", ranges: true }) };
}
