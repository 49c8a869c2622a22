// The web edition's speed figures (scripts/web.sh bench; not part of the tests): how soon the
// page is ready on localhost (module compiled in its worker, editor drawn), how long "Результат"
// takes on the dense 98 × 98 problem in the page against quarvex-solve --press result on the same
// file, and the size of the module and the page's scripts. Medians of several runs.
import { spawnSync } from "node:child_process";
import { statSync, readdirSync } from "node:fs";
import path from "node:path";
import { launch, serveSite } from "../tests/browser.mjs";
import { root, site, solve } from "../tests/module.mjs";

const runs = Number(process.env.QUARVEX_BENCH_RUNS ?? 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const problem = path.join(root, "bench/quarvex_engine/dense_signed_98x98.txt");

const { server, url } = await serveSite();
const browser = await launch();
const ready = [],
  result = [],
  module = [];
for (let i = 0; i < runs; i += 1) {
  // The page in Russian, whose control names the steps below use.
  const context = await browser.newContext({ locale: "ru-RU" });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector("body[data-ready=true]");
  ready.push(await page.evaluate(() => performance.getEntriesByName("quarvex-ready")[0].startTime));
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("menuitem", { name: "Файл" }).click();
  await page.getByRole("menuitem", { name: "Открыть" }).click();
  await (await chooser).setFiles(problem);
  await page.locator("#matrix-grid input").first().waitFor();
  await page.getByRole("button", { name: "Вычислить" }).click();
  await page.getByRole("grid", { name: "Шаг симплекс метода" }).waitFor();
  const start = Date.now();
  await page.getByRole("button", { name: "Результат" }).click();
  await page.locator("#message-box").waitFor({ state: "visible", timeout: 120000 });
  result.push(Date.now() - start);
  module.push(
    await page.evaluate(() => performance.getEntriesByName("quarvex result").at(-1).duration),
  );
  await context.close();
}
await browser.close();
server.close();

const native = [];
for (let i = 0; i < runs; i += 1) {
  const start = process.hrtime.bigint();
  spawnSync(solve, ["--press", "result", problem], { stdio: "ignore" });
  native.push(Number(process.hrtime.bigint() - start) / 1e6);
}
const bytes = (name) => statSync(path.join(site, name)).size;
const scripts = readdirSync(site).filter((n) => n.endsWith(".js") || n === "quarvex.wasm");
const total = scripts.reduce((sum, name) => sum + bytes(name), 0);
console.log(
  `page ready (navigation to editor with the module compiled): ${median(ready).toFixed(0)} ms`,
);
const nativeMs = median(native);
console.log(`quarvex-solve --press result on 98 x 98: ${nativeMs.toFixed(0)} ms (whole process)`);
console.log(
  `Результат in the page's worker (the module alone): ${median(module).toFixed(0)} ms, ${(median(module) / nativeMs).toFixed(1)} x native`,
);
console.log(
  `Результат from the click to the answer's box (the 99 x 200 table drawn): ${median(result)} ms, ${(median(result) / nativeMs).toFixed(1)} x native`,
);
console.log(
  `module and scripts: ${(total / 1024).toFixed(0)} KiB (quarvex.wasm ${(bytes("quarvex.wasm") / 1024).toFixed(0)} KiB, quarvex.js ${(bytes("quarvex.js") / 1024).toFixed(0)} KiB)`,
);
