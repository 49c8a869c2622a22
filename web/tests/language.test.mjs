// The languages of the module and of the page's scripts: the module chooses the first language
// of the browser's list that has a catalog, hands the page its texts and speaks it itself; a run
// in English is quarvex-solve's in English, with the keys and outcome names of the Russian run.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { loadEngine, root, site, solveInModule, solveNative } from "./module.mjs";

const examples = readdirSync(path.join(root, "examples"))
  .filter((name) => name.endsWith(".txt"))
  .map((name) => path.join(root, "examples", name));

test("the module takes the first language of the browser's list that has a catalog", async () => {
  const engine = await loadEngine();
  for (const [prefer, chosen] of [
    [["en-US"], "en"],
    [["EN_gb"], "en"],
    [["de-DE", "en-GB", "ru"], "en"],
    [["de", "fr"], "ru"],
    [["ru-RU", "en"], "ru"],
    [["english"], "ru"],
    [[], "ru"],
  ]) {
    const answer = engine.command({ cmd: "language", prefer });
    assert.equal(answer.language, chosen, JSON.stringify(prefer));
    assert.deepEqual(answer.available.slice(0, 1), ["ru"]);
    assert.ok(answer.available.includes("en"));
    // Russian is the texts' own language: nothing to look up.
    if (chosen === "ru") assert.deepEqual(answer.texts, {});
    else assert.equal(answer.texts["Вычислить"], "Solve");
  }
});

test("the language chosen is the one the module's own texts come out in", async () => {
  const engine = await loadEngine();
  const sizeRefusal = () => engine.command({ cmd: "new", m: 0, n: 2 }).refusal.text;
  const russian = sizeRefusal();
  engine.command({ cmd: "language", prefer: ["en"] });
  assert.equal(
    sizeRefusal(),
    "The number of equations and the number of variables must be from 1 to 100",
  );
  engine.command({ cmd: "language", prefer: ["ru"] });
  assert.equal(sizeRefusal(), russian);
});

test("English's plural rule comes with the texts", async () => {
  const engine = await loadEngine();
  const { pluralForm } = engine.command({ cmd: "language", prefer: ["en"] });
  assert.equal(pluralForm.length, 200);
  assert.deepEqual(
    [0, 1, 2, 11, 21, 101].map((n) => pluralForm[n]),
    [1, 0, 1, 1, 1, 1],
  );
});

// The shape of a run's record: its keys, the lengths of its lists and what kind each value is;
// the texts themselves are left out, the outcome names kept.
function shape(value, key = "") {
  if (Array.isArray(value)) return value.map((item) => shape(item));
  if (value !== null && typeof value === "object")
    return Object.fromEntries(Object.keys(value).map((k) => [k, shape(value[k], k)]));
  return key === "outcome" ? value : typeof value;
}

test("in English a run is quarvex-solve's in English, with the Russian run's keys and outcomes", async () => {
  const english = await loadEngine();
  english.command({ cmd: "language", prefer: ["en-US"] });
  const russian = await loadEngine();
  for (const file of examples)
    for (const presses of [undefined, ["result"], ["auto", "manual:1:1"]]) {
      const label = `${path.basename(file)} ${presses ?? "auto…"}`;
      const web = solveInModule(english, readFileSync(file), { presses });
      const inRussian = solveInModule(russian, readFileSync(file), { presses });
      if (inRussian.refused) {
        assert.ok(web.refused, `${label}: refused in Russian only`);
        continue;
      }
      assert.deepEqual(shape(JSON.parse(web.json)), shape(JSON.parse(inRussian.json)), label);
      const native = solveNative(file, { presses, lang: "en" });
      assert.equal(native.status, 0, `${label}: quarvex-solve --lang en: ${native.stderr}`);
      assert.equal(web.json, native.stdout, label);
    }
});

test("the page's tr, trN and fill", async () => {
  const texts = await import(pathToFileURL(path.join(site, "texts.js")));
  const { fill, trN, tr, trCtx, useCatalog } = texts;
  const forms = (n) => trN(n, "%1 таблица", "%1 таблицы", "%1 таблиц");
  // Russian: one, few, many by the last digits.
  useCatalog(null);
  for (const [n, form] of [
    [1, "%1 таблица"],
    [2, "%1 таблицы"],
    [4, "%1 таблицы"],
    [5, "%1 таблиц"],
    [11, "%1 таблиц"],
    [12, "%1 таблиц"],
    [14, "%1 таблиц"],
    [21, "%1 таблица"],
    [22, "%1 таблицы"],
    [111, "%1 таблиц"],
    [1001, "%1 таблица"],
  ])
    assert.equal(forms(n), form, String(n));
  // A catalog: its forms by its rule, beyond 199 too.
  const pluralForm = Array.from({ length: 200 }, (_, n) => (n === 1 ? 0 : 1));
  useCatalog({
    language: "en",
    texts: { Стоп: "Stop", "меню\u0004Файл": "File" },
    plurals: { "%1 таблица\u0000%1 таблиц": ["%1 table", "%1 tables"] },
    pluralForm,
  });
  for (const [n, form] of [
    [1, "%1 table"],
    [2, "%1 tables"],
    [21, "%1 tables"],
    [1001, "%1 tables"],
  ])
    assert.equal(forms(n), form, String(n));
  assert.equal(tr("Стоп"), "Stop");
  assert.equal(tr("Авто"), "Авто");
  assert.equal(trCtx("меню", "Файл"), "File");
  assert.equal(trCtx("окно", "Файл"), "Файл");
  useCatalog(null);
  // Places filled in any order, each as often as it stands; a place without a value stays.
  assert.equal(fill("%2 из %1, %2", 3, "x1"), "x1 из 3, x1");
  assert.equal(fill("%1%%3", "a"), "a%%3");
});
