// The page in Debian's chromium, driven as a user drives it: controls found by their roles and
// accessible names, problems typed by keyboard, opened from files and links, every button of the
// results view pressed, and what the page shows compared with quarvex-solve on the same presses.
// Screenshots at a phone's 360 px and on a wide screen go to build-web/screenshots.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { launch, serveSite, shots } from "./browser.mjs";
import { root, solveNative } from "./module.mjs";

let site, browser;
before(async () => {
  site = await serveSite();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  site?.server.close();
});

const examples = readdirSync(path.join(root, "examples"))
  .filter((n) => n.endsWith(".txt"))
  .sort();
const examplePath = (name) => path.join(root, "examples", name);
const linkOf = (text) => `#problem=${encodeURIComponent(text)}`;

// A fresh page (its own storage), watched for anything fetched from elsewhere than its folder and
// for a breach of its Content-Security-Policy. The browser speaks Russian unless told otherwise.
async function openPage({ width = 1280, height = 900, hash = "", locale = "ru-RU" } = {}) {
  const context = await browser.newContext({
    viewport: { width, height },
    acceptDownloads: true,
    locale,
  });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
  });
  page.on("request", (request) => {
    const url = request.url();
    if (!url.startsWith(site.url) && !url.startsWith("blob:") && !url.startsWith("data:"))
      problems.push(`fetched from outside its folder: ${url}`);
  });
  await page.goto(site.url + hash);
  await page.waitForSelector("body[data-ready=true]");
  return { page, context, problems };
}

async function done({ context, problems }) {
  await context.close();
  assert.deepEqual(problems, []);
}

const box = (page) => page.locator("#message-box");
async function boxText(page) {
  await box(page).waitFor({ state: "visible" });
  return page.locator("#message-text").textContent();
}
async function closeBox(page) {
  await box(page).getByRole("button", { name: "OK" }).click();
  await box(page).waitFor({ state: "hidden" });
}

async function menu(page, title, item) {
  await page.getByRole("menuitem", { name: title }).click();
  await page.getByRole("menuitem", { name: item }).click();
}

async function openFile(page, file, title = "Файл", item = "Открыть") {
  const chooser = page.waitForEvent("filechooser");
  await menu(page, title, item);
  await (await chooser).setFiles(file);
  await page.locator("#matrix-grid input").first().waitFor();
}

// The final box's text after "Вычислить" and "Результат", as the page shows it.
async function resultText(page) {
  await page.getByRole("button", { name: "Вычислить" }).click();
  await page.getByRole("button", { name: "Результат" }).click();
  return boxText(page);
}

const nativeMessages = (file, presses) =>
  JSON.parse(solveNative(file, { presses }).stdout).messages;

describe("the page", () => {
  test("a link opens each example, and Результат shows quarvex-solve's box", async () => {
    for (const name of examples) {
      const text = readFileSync(examplePath(name), "utf8");
      // Each link opened in a browser of its own, as a student opens the teacher's link.
      const session = await openPage({ hash: linkOf(text) });
      const { page } = session;
      const expected = nativeMessages(examplePath(name), ["result"]).at(-1).text;
      assert.equal(await resultText(page), expected, name);
      await closeBox(page);
      await done(session);
    }
  });

  test("a problem typed by keyboard, each button, a refused key element; screenshots", async () => {
    for (const width of [1280, 360]) {
      const session = await openPage({ width, height: width === 360 ? 740 : 900 });
      const { page } = session;
      // The size dialog through the menu's access keys: Alt+Н, then Р.
      await page.keyboard.press("Alt+KeyY");
      await page.keyboard.press("KeyH");
      const sizeDialog = page.getByRole("dialog", { name: "Размер матрицы" });
      await sizeDialog.getByLabel("Количество уравнений").fill("2");
      await sizeDialog.getByLabel("Количество переменных").fill("2");
      await sizeDialog.getByRole("button", { name: "OK" }).click();
      // Typed cell by cell: Enter and Tab go on to the next cell.
      await page.getByRole("textbox", { name: "x1, уравнение 1" }).click();
      for (const text of ["1", "1", "<=", "4", "1", "3", "<=", "6"]) {
        await page.keyboard.type(text);
        await page.keyboard.press("Enter");
      }
      await page.getByRole("textbox", { name: "x1, функция" }).click();
      await page.keyboard.type("3");
      await page.keyboard.press("Tab");
      await page.keyboard.type("2");
      await page.screenshot({ path: path.join(shots, `editor-${width}.png`), fullPage: true });
      if (width === 360) {
        const overflow = await page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(overflow <= 360, `the page is ${overflow} px wide at 360 px`);
      }

      await page.getByRole("button", { name: "Вычислить" }).click();
      const grid = page.getByRole("grid", { name: "Шаг симплекс метода" });
      await grid.waitFor();
      // "Вручную" on a key element the run refuses: the program's message, the table kept.
      const before = await grid.textContent();
      await page.getByRole("button", { name: "Вручную" }).click();
      const keyDialog = page.getByRole("dialog", { name: "Ввод ключевого элемента" });
      await keyDialog.getByLabel("Введите уравнение").fill("9");
      await keyDialog.getByLabel("Введите переменную").fill("1");
      await keyDialog.getByRole("button", { name: "OK" }).click();
      const file = path.join(root, "examples/textbook_max.txt");
      const refusal = solveNative(file, { presses: ["manual:9:1"] });
      assert.equal(refusal.status, 2);
      const refusalText = await boxText(page);
      assert.ok(refusal.stderr.includes(refusalText), `${refusalText} / ${refusal.stderr}`);
      await closeBox(page);
      assert.equal(await grid.textContent(), before);

      // A click on a cell fills the dialog in: equation 2, variable 2.
      await grid.getByRole("gridcell", { name: "3", exact: true }).first().click();
      assert.equal(await keyDialog.getByLabel("Введите уравнение").inputValue(), "2");
      assert.equal(await keyDialog.getByLabel("Введите переменную").inputValue(), "2");
      await keyDialog.getByRole("button", { name: "OK" }).click();
      await page.waitForFunction(() => document.getElementById("actions").value.includes("(2,2)"));
      await page.getByRole("button", { name: "Авто" }).click();
      await page.waitForFunction(() => document.getElementById("actions").value.includes("(1,1)"));
      const presses = ["manual:2:2", "auto"];
      const native = JSON.parse(solveNative(file, { presses }).stdout);
      const last = native.tableaux.at(-1);
      const shown = await grid
        .locator("tr")
        .evaluateAll((rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
      assert.deepEqual(shown, last);
      // A text box shows the log's "\r\n" as line ends.
      assert.equal(await page.locator("#actions").inputValue(), native.log.replace(/\r\n/g, "\n"));
      for (const message of native.messages.filter((m) => !m.text.startsWith("Ключевой"))) {
        if ((await box(page).isVisible()) === false) break;
        assert.equal(await boxText(page), message.text);
        await closeBox(page);
      }
      // "Excel" downloads the workbook.
      const workbookDownload = page.waitForEvent("download");
      await page.getByRole("button", { name: "Excel" }).click();
      const workbook = await workbookDownload;
      assert.match(workbook.suggestedFilename(), /^quarvex-.*\.xlsx$/);
      assert.deepEqual([...readFileSync(await workbook.path()).subarray(0, 2)], [0x50, 0x4b]);

      await page.screenshot({ path: path.join(shots, `results-${width}.png`), fullPage: true });
      await done(session);
    }
  });

  test("a faulty cell is refused with the editor's message, focused and framed", async () => {
    const session = await openPage();
    const { page } = session;
    await openFile(page, examplePath("textbook_max.txt"));
    await page.getByRole("textbox", { name: "x2, уравнение 2" }).fill("1/0");
    await page.getByRole("button", { name: "Вычислить" }).click();
    assert.match(await boxText(page), /2 переменной 2 уравнения/);
    assert.equal(await page.locator("#message-caption").textContent(), "Ошибка ввода");
    await closeBox(page);
    const cell = page.getByRole("textbox", { name: "x2, уравнение 2" });
    await page.waitForSelector("input[aria-invalid=true]");
    assert.equal(await cell.getAttribute("aria-invalid"), "true");
    assert.ok(await cell.evaluate((el) => el === document.activeElement));
    await done(session);
  });

  test("captions and file contents reach the page as text, never as markup", async () => {
    const session = await openPage();
    const { page } = session;
    await openFile(page, examplePath("textbook_max.txt"));
    await menu(page, "Настройки", "Подписи столбцов");
    const dialog = page.getByRole("dialog", { name: "Подписи столбцов" });
    const markup = "<img src=x onerror=document.title='hacked'>";
    await dialog.getByRole("textbox", { name: "Обозначение x1" }).fill(markup);
    await dialog.getByRole("button", { name: "OK" }).click();
    await page.getByRole("columnheader", { name: markup }).first().waitFor();
    assert.equal(await page.locator("#editor img").count(), 0);
    // The picture writes the caption as a text too.
    await menu(page, "Задача", "Графический метод");
    await page.getByRole("img", { name: /Графический метод/ }).waitFor();
    assert.ok(
      (await page.locator("#plane-picture svg text").allTextContents()).some((t) =>
        t.includes(markup),
      ),
    );
    assert.equal(await page.locator("#plane-picture img, #plane-picture foreignObject").count(), 0);
    assert.notEqual(await page.title(), "hacked");
    await done(session);
  });

  test("the dual, a file round trip and a reload that keeps the problem", async () => {
    const session = await openPage();
    const { page } = session;
    await openFile(page, examplePath("dual_primal.txt"));
    await menu(page, "Задача", "Составить двойственную");
    await page
      .getByRole("dialog", { name: "Ввод ограничений" })
      .getByRole("button", { name: "OK" })
      .click();
    await page.getByRole("textbox", { name: "y1, уравнение 1" }).waitFor();
    const dualCells = await page
      .locator("#matrix-grid input")
      .evaluateAll((inputs) => inputs.map((i) => i.value));
    // quarvex-solve --dual writes the same dual as a problem file: its cells in the same order.
    const { spawnSync } = await import("node:child_process");
    const dualFile = spawnSync(
      process.env.QUARVEX_SOLVE ?? path.join(root, "build/quarvex/cli/quarvex-solve"),
      ["--dual", examplePath("dual_primal.txt")],
      { encoding: "latin1" },
    ).stdout;
    const lines = dualFile.split("\r\n");
    const [m] = lines[0].split(" ").map(Number);
    const expected = lines.slice(1, 1 + m).flatMap((line) => line.trim().split(" "));
    assert.deepEqual(dualCells, expected);

    // "Сохранить как" downloads the file; "Открыть" takes it back to the same grids.
    const download = page.waitForEvent("download");
    await menu(page, "Файл", "Сохранить как");
    const saved = await (await download).path();
    assert.equal(readFileSync(saved, "latin1"), dualFile);
    await page.getByRole("textbox", { name: "y1, уравнение 1" }).fill("123/7");
    await openFileAnswering(page, saved, "Нет");
    await page.waitForFunction(
      () => document.querySelector("#matrix-grid input").value !== "123/7",
    );
    assert.deepEqual(
      await page.locator("#matrix-grid input").evaluateAll((inputs) => inputs.map((i) => i.value)),
      expected,
    );

    // A file does not carry the dual flag: the problem opens with x headers. Typing survives a
    // reload.
    await page.getByRole("textbox", { name: "x1, уравнение 1" }).fill("5/2");
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    assert.equal(await page.getByRole("textbox", { name: "x1, уравнение 1" }).inputValue(), "5/2");
    // A link over unsaved typing asks first, and Отмена keeps the typing.
    await page.evaluate(
      (hash) => (location.hash = hash),
      linkOf(readFileSync(examplePath("textbook_max.txt"), "utf8")),
    );
    await box(page).waitFor({ state: "visible" });
    assert.equal(
      await page.locator("#message-text").textContent(),
      "Сохранить изменения в задаче?",
    );
    await box(page).getByRole("button", { name: "Отмена" }).click();
    assert.equal(await page.getByRole("textbox", { name: "x1, уравнение 1" }).inputValue(), "5/2");
    await done(session);
  });

  test("a dropped file opens, the link of the typed problem opens it back, leaving asks first", async () => {
    const session = await openPage();
    const { page } = session;
    const file = examplePath("furniture_captions.txt");
    const bytes = [...readFileSync(file)];
    // A file dropped on the page, as from a file manager.
    const transfer = await page.evaluateHandle((bytes) => {
      const data = new DataTransfer();
      data.items.add(
        new File([new Uint8Array(bytes)], "furniture_captions.txt", { type: "text/plain" }),
      );
      return data;
    }, bytes);
    await page.dispatchEvent("main", "dragover", { dataTransfer: transfer });
    await page.dispatchEvent("main", "drop", { dataTransfer: transfer });
    await page.getByRole("columnheader", { name: "Столы" }).first().waitFor();

    // "Ссылка на задачу": the file's text after #problem=, which opens the same problem.
    await page.getByRole("textbox", { name: "Столы, уравнение 1" }).fill("5");
    await menu(page, "Файл", "Ссылка на задачу");
    const link = await boxText(page);
    await closeBox(page);
    assert.ok(link.startsWith(`${site.url}#problem=`), link);
    const cells = async (p) =>
      p.locator("#matrix-grid input").evaluateAll((inputs) => inputs.map((i) => i.value));
    const typed = await cells(page);
    const other = await openPage({ hash: link.slice(site.url.length) });
    assert.deepEqual(await cells(other.page), typed);
    await done(other);

    // Typing never saved: closing the page asks first.
    let asked = false;
    page.on("dialog", async (dialog) => {
      asked = dialog.type() === "beforeunload";
      await dialog.accept();
    });
    await page.getByRole("textbox", { name: "Столы, уравнение 1" }).fill("6");
    await page.getByRole("textbox", { name: "Стулья, уравнение 1" }).click();
    await page.waitForSelector("body[data-unsaved=true]");
    await page.close({ runBeforeUnload: true });
    await page.waitForEvent("close");
    assert.ok(asked, "no question before leaving");
    await done(session);
  });

  test("Анализ and Отчёт at the optimum", async () => {
    const session = await openPage();
    const { page } = session;
    const file = examplePath("textbook_max.txt");
    await openFile(page, file);
    await resultText(page);
    await closeBox(page);
    // Print gives every table the run showed (here the starting one and the last), not the editor.
    const printed = JSON.parse(solveNative(file, { presses: ["result"] }).stdout).tableaux;
    // The tables' texts reach the page a moment after the command's answer.
    await page.waitForFunction((count) => {
      window.dispatchEvent(new Event("beforeprint"));
      return document.querySelectorAll("#print-tables h3").length === count;
    }, printed.length);
    await page.emulateMedia({ media: "print" });
    assert.deepEqual(
      await page.locator("#print-tables h3").allTextContents(),
      printed.map((_, t) => `Таблица ${t + 1}`),
    );
    assert.deepEqual(
      await page
        .locator("#print-tables table")
        .last()
        .locator("tr")
        .evaluateAll((rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent))),
      printed.at(-1),
    );
    assert.equal(await page.locator("#editor").isVisible(), false);
    await page.screenshot({ path: path.join(shots, "print-1280.png"), fullPage: true });
    await page.emulateMedia({ media: "screen" });
    await page.getByRole("button", { name: "Анализ" }).click();
    const dialog = page.getByRole("dialog", { name: "Анализ чувствительности" });
    await dialog.waitFor();
    const report = JSON.parse(solveNative(file, { presses: ["result"] }).stdout).sensitivity;
    const constraints = await dialog
      .getByRole("grid", { name: "Ограничения" })
      .locator("tr")
      .evaluateAll((rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
    assert.equal(constraints.length, report.constraints.length + 1);
    assert.equal(constraints[1][2], report.constraints[0].shadow_price);
    await dialog.getByRole("button", { name: "OK" }).click();

    // After Результат "Excel" is off, as in the window.
    assert.equal(await page.getByRole("button", { name: "Excel" }).isDisabled(), true);

    // The handout: the same page quarvex-solve --html writes.
    const { mkdtempSync } = await import("node:fs");
    const { tmpdir } = await import("node:os");
    const { spawnSync } = await import("node:child_process");
    const out = path.join(mkdtempSync(path.join(tmpdir(), "quarvex-handout-")), "run.html");
    spawnSync(process.env.QUARVEX_SOLVE ?? path.join(root, "build/quarvex/cli/quarvex-solve"), [
      "--press",
      "result",
      "--html",
      out,
      file,
    ]);
    await page.getByRole("button", { name: "Отчёт" }).click();
    const download = page.waitForEvent("download");
    await page
      .getByRole("dialog", { name: "Отчёт" })
      .getByRole("button", { name: "Веб-страница (.html)" })
      .click();
    assert.equal(readFileSync(await (await download).path(), "utf8"), readFileSync(out, "utf8"));
    await done(session);
  });

  test("the graphical method with the run's path, saved as SVG and PNG", async () => {
    const session = await openPage({ width: 1100, height: 1300 });
    const { page } = session;
    const file = examplePath("artificial_start.txt");
    await openFile(page, file);
    await resultText(page);
    await closeBox(page);
    await menu(page, "Задача", "Графический метод");
    const picture = page.getByRole("img", { name: /Графический метод/ });
    await picture.waitFor();
    // One mark per table the run reached, "Результат" passing them unshown included.
    const tables = JSON.parse(
      solveNative(file, { presses: ["auto", "auto", "auto", "auto", "auto"] }).stdout,
    ).tableaux.length;
    const labels = await picture.locator("text").allTextContents();
    for (let t = 1; t <= tables; t += 1)
      assert.ok(
        labels.some((l) => l.split(", ").includes(String(t))),
        `table ${t}: ${labels}`,
      );
    await page.locator("#plane").screenshot({ path: path.join(shots, "plane-1100.png") });
    // On a phone the picture is laid out again for its width, and the page does not overflow.
    await page.setViewportSize({ width: 360, height: 740 });
    await page.waitForFunction(
      () => Number(document.querySelector("#plane-picture svg")?.getAttribute("width")) <= 360,
    );
    await page.screenshot({ path: path.join(shots, "results-plane-360.png"), fullPage: true });
    assert.ok((await page.evaluate(() => document.documentElement.scrollWidth)) <= 360);
    await page.setViewportSize({ width: 1100, height: 1300 });
    let download = page.waitForEvent("download");
    await page.getByRole("button", { name: "Сохранить рисунок (SVG)" }).click();
    assert.match(
      readFileSync(await (await download).path(), "utf8"),
      /^<svg [^>]*xmlns="http:\/\/www.w3.org\/2000\/svg"/,
    );
    download = page.waitForEvent("download");
    await page.getByRole("button", { name: "Сохранить рисунок (PNG)" }).click();
    const png = readFileSync(await (await download).path());
    assert.deepEqual([...png.subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
    // A problem of three variables has no picture: the window's refusal.
    await page.locator("#close-results").click();
    await page.locator("#close-plane").click();
    await openFile(page, examplePath("fractions_decimals.txt"));
    await menu(page, "Задача", "Графический метод");
    assert.equal(await boxText(page), "Графический метод строится для задачи с двумя переменными");
    await closeBox(page);
    await done(session);
  });

  test("Стоп in the middle of Результат on a 98 × 98 problem leaves the table as it was", async () => {
    const session = await openPage();
    const { page } = session;
    await openFile(page, path.join(root, "bench/quarvex_engine/dense_signed_98x98.txt"));
    await page.getByRole("button", { name: "Вычислить" }).click();
    const grid = page.getByRole("grid", { name: "Шаг симплекс метода" });
    await grid.waitFor();
    const before = await grid.textContent();
    const log = await page.locator("#actions").inputValue();
    // Стоп is there as soon as Результат steps; on 98 × 98 the run takes far longer than the
    // press of it.
    await page.getByRole("button", { name: "Результат" }).click();
    await page.getByRole("button", { name: "Стоп" }).click();
    await page.getByRole("button", { name: "Стоп" }).waitFor({ state: "hidden" });
    await page.waitForFunction(() => !document.getElementById("result").disabled);
    assert.equal(await grid.textContent(), before);
    assert.equal(await page.locator("#actions").inputValue(), log);
    // The run goes on from there as if Результат had not been pressed: Авто takes the first step.
    await page.getByRole("button", { name: "Авто" }).click();
    await page.waitForFunction(() =>
      document.getElementById("actions").value.includes("Выбран ключевой"),
    );
    const native = solveNative(path.join(root, "bench/quarvex_engine/dense_signed_98x98.txt"), {
      presses: ["auto"],
    });
    assert.equal(
      await page.locator("#actions").inputValue(),
      JSON.parse(native.stdout).log.replace(/\r\n/g, "\n"),
    );
    await done(session);
  });
});

// "Открыть" over typing that was never saved: the question, answered with `answer`.
async function openFileAnswering(page, file, answer) {
  await page.getByRole("menuitem", { name: "Файл" }).click();
  await page.getByRole("menuitem", { name: "Открыть" }).click();
  await box(page).waitFor({ state: "visible" });
  const chooser = page.waitForEvent("filechooser");
  await box(page).getByRole("button", { name: answer }).click();
  await (await chooser).setFiles(file);
}

// ---- The page's languages ---------------------------------------------------------------------

const cyrillic = /[\u0400-\u04ff]/;

// Every text a user of the page reads or hears: the text of every element (closed dialogs and
// hidden views included), accessible names, titles, the log, the document's title, each with
// where it stands. What the user typed or the file brought (the grids' cells, the problem's
// captions) is user data and left out, and so are the parts given by `skip` (a selector).
async function textsOfPage(page, skip = "") {
  return page.evaluate((skip) => {
    const kept = JSON.parse(localStorage.getItem("quarvex.session") ?? "null");
    const userData = (kept?.problem?.captions ?? [])
      .filter((c) => c)
      .sort((a, b) => b.length - a.length);
    const strip = (text) => userData.reduce((t, caption) => t.split(caption).join(""), text);
    const where = (el) =>
      el.id
        ? `#${el.id}`
        : `${el.closest("[id]") ? `#${el.closest("[id]").id} ` : ""}${el.tagName.toLowerCase()}`;
    const skipped = (el) => skip && el.closest(skip);
    const texts = [{ where: "title", text: document.title }];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node; (node = walker.nextNode());) {
      const el = node.parentElement;
      if (!skipped(el)) texts.push({ where: where(el), text: strip(node.data) });
    }
    for (const el of document.querySelectorAll("[aria-label], [title]"))
      if (!skipped(el))
        for (const name of ["aria-label", "title"])
          if (el.hasAttribute(name))
            texts.push({ where: `${where(el)}[${name}]`, text: strip(el.getAttribute(name)) });
    for (const el of document.querySelectorAll("textarea"))
      if (!skipped(el)) texts.push({ where: where(el), text: strip(el.value) });
    return texts;
  }, skip);
}

// The Russian left in a page's texts, with where each one stands (empty: none).
const russianIn = (texts) =>
  texts.filter(({ text }) => cyrillic.test(text)).map(({ where, text }) => `${where}: ${text}`);

// What the module writes into the page: the grids' headers (which the cells' names carry), the tableau, the log, the boxes, the
// picture, the sensitivity report (the core's texts; the page's own are everything else).
const moduleTexts =
  "#matrix-grid, #function-grid, #tableau, #actions, #message-box, #plane-picture, " +
  "#plane-notice, #analysis-dialog .grid-scroll, #analysis-dialog h3, #analysis-dialog h4, " +
  "#analysis-note, #print-tables, #captions-grid th[role=rowheader], #bounds-grid th";

describe("the page's languages", () => {
  test("under Russian the page's own texts are index.html's, before and after English", async () => {
    const session = await openPage();
    const { page } = session;
    // The parts of the page whose texts index.html writes, as they stand in the page and in the
    // served file.
    const parts = (source) =>
      page.evaluate(async (source) => {
        const doc =
          source === "file"
            ? new DOMParser().parseFromString(await (await fetch("index.html")).text(), "text/html")
            : document;
        const selectors = [
          "header",
          "dialog",
          "#results",
          "#plane",
          "#editor h2",
          "#compute",
          "#goal",
        ];
        return [
          doc.documentElement.lang,
          ...selectors.flatMap((s) => [...doc.querySelectorAll(s)].map((el) => el.outerHTML)),
        ];
      }, source);
    const file = await parts("file");
    assert.deepEqual(await parts("page"), file);
    await page.getByRole("button", { name: "en", exact: true }).click();
    await page.waitForFunction(() => document.documentElement.lang === "en");
    await page.getByRole("button", { name: "ru", exact: true }).click();
    await page.waitForFunction(() => document.documentElement.lang === "ru");
    assert.deepEqual(await parts("page"), file);
    await done(session);
  });

  test("a browser in English gets the page in English: every dialog, no Russian; screenshots", async () => {
    for (const width of [1280, 360]) {
      const session = await openPage({ width, height: width === 360 ? 740 : 900, locale: "en-US" });
      const { page } = session;
      assert.equal(await page.evaluate(() => document.documentElement.lang), "en");
      assert.equal(
        await page.getByRole("button", { name: "en", exact: true }).getAttribute("aria-pressed"),
        "true",
      );
      // Each picture also checks that no open dialog reaches past the screen's sides (at 360 px
      // the sensitivity dialog once did: its padding came on top of its largest width).
      const shot = async (name) => {
        const past = await page.evaluate(() =>
          [...document.querySelectorAll("dialog[open]")]
            .map((d) => d.getBoundingClientRect())
            .filter((r) => r.left < 0 || r.right > document.documentElement.clientWidth + 0.5)
            .map((r) => `${r.left}..${r.right}`),
        );
        assert.deepEqual(past, [], `${name} at ${width}: a dialog reaches past the screen`);
        await page.screenshot({ path: path.join(shots, `en-${name}-${width}.png`), fullPage: true });
      };
      await openFile(page, examplePath("textbook_max.txt"), "File", "Open");
      // The menus' access keys in English: Alt+S, then S opens "Matrix size".
      await page.keyboard.press("Alt+KeyS");
      await page.getByRole("menuitem", { name: "Matrix size" }).waitFor();
      await shot("menu");
      await page.keyboard.press("KeyS");
      const sizeDialog = page.getByRole("dialog", { name: "Matrix size" });
      await sizeDialog.getByLabel("Number of equations").fill("0");
      await shot("size");
      await sizeDialog.getByRole("button", { name: "OK" }).click();
      await box(page).waitFor({ state: "visible" });
      await shot("size-refused");
      await closeBox(page);
      await sizeDialog.getByRole("button", { name: "Cancel" }).click();
      for (const [menuName, item, dialog] of [
        ["Settings", "Column captions", "Column captions"],
        ["Settings", "Other", "Other settings"],
        ["Problem", "Make the dual", "Constraints on the variables"],
        ["File", "Examples…", "Examples"],
        ["Help", "About", "About"],
      ]) {
        await menu(page, menuName, item);
        const shown = page.getByRole("dialog", { name: dialog });
        await shown.waitFor();
        await shot(dialog.toLowerCase().replaceAll(" ", "-"));
        await shown
          .getByRole("button", { name: /^(Cancel|OK)$/ })
          .last()
          .click();
        await shown.waitFor({ state: "hidden" });
      }
      await page.getByRole("textbox", { name: "x1, equation 1" }).click();
      await shot("editor");
      if (width === 360)
        assert.ok((await page.evaluate(() => document.documentElement.scrollWidth)) <= 360);

      await page.getByRole("button", { name: "Solve" }).click();
      await page.getByRole("grid", { name: "Simplex method step" }).waitFor();
      await page.getByRole("button", { name: "Manual" }).click();
      await page
        .getByRole("dialog", { name: "Pivot element" })
        .getByLabel("Enter the equation")
        .fill("1");
      await shot("pivot");
      await page
        .getByRole("dialog", { name: "Pivot element" })
        .getByRole("button", { name: "Cancel" })
        .click();
      await page.getByRole("button", { name: "Result" }).click();
      await box(page).waitFor({ state: "visible" });
      await shot("result-box");
      await closeBox(page);
      await page.getByRole("button", { name: "Analysis" }).click();
      const analysis = page
        .getByRole("dialog", { name: /./ })
        .filter({ has: page.locator("#analysis-copy") });
      await analysis.waitFor();
      await shot("analysis");
      await analysis.getByRole("button", { name: "OK" }).click();
      await page.getByRole("button", { name: "Report" }).click();
      await shot("report");
      await page
        .getByRole("dialog", { name: "Report" })
        .getByRole("button", { name: "Cancel" })
        .click();
      await menu(page, "Problem", "Graphical method");
      await page.locator("#plane-picture svg").waitFor();
      await shot("results");
      if (width === 360)
        assert.ok((await page.evaluate(() => document.documentElement.scrollWidth)) <= 360);
      // The page's own texts have no Russian left; the module's are checked with the runs below.
      assert.deepEqual(russianIn(await textsOfPage(page, moduleTexts)), []);
      await done(session);
    }
  });

  // One problem of each outcome the method reaches, in a browser in English: what the run shows
  // and says (tables, log, boxes, the sensitivity report, the picture, the handout) has no Russian
  // but what the problem's file brings.
  test("every outcome of a run reads in English", async () => {
    // Opened as a user opens them: the examples from their files (furniture_captions.txt, in
    // Windows-1251, brings Russian captions), the problem whose M is too small from a link.
    const problems = [
      "textbook_max.txt",
      "many_optima.txt",
      "unbounded.txt",
      "no_plan.txt",
      "furniture_captions.txt",
      "1 1\r\n2 = 2\r\nmax\r\n-20000\r\n",
    ];
    const russian = [];
    for (const name of problems) {
      const file = name.endsWith(".txt");
      const session = await openPage({
        width: 1100,
        height: 1300,
        locale: "en-US",
        hash: file ? "" : linkOf(name),
      });
      const { page } = session;
      if (file) await openFile(page, examplePath(name), "File", "Open");
      // The link's problem has one equation in one variable: three cells.
      else
        await page.waitForFunction(
          () => document.querySelectorAll("#matrix-grid input").length === 3,
        );
      const seen = [];
      const look = async (what) =>
        seen.push(...(await textsOfPage(page)).map((t) => ({ ...t, where: `${what} ${t.where}` })));
      await page.getByRole("button", { name: "Solve" }).click();
      await page.locator("#results:not([hidden]), #message-box[open]").first().waitFor();
      while (await box(page).isVisible()) {
        await look("opening box");
        await closeBox(page);
      }
      if (await page.locator("#results").isVisible()) {
        await look("first table");
        if (await page.getByRole("button", { name: "Result" }).isEnabled()) {
          await page.getByRole("button", { name: "Result" }).click();
          await box(page).waitFor({ state: "visible" });
          while (await box(page).isVisible()) {
            await look("result box");
            await closeBox(page);
          }
        }
        await look("last table");
        if (await page.getByRole("button", { name: "Analysis" }).isEnabled()) {
          await page.getByRole("button", { name: "Analysis" }).click();
          await page.locator("#analysis-dialog[open]").waitFor();
          await look("analysis");
          await page.locator("#analysis-dialog").getByRole("button", { name: "OK" }).click();
        }
        // The printed tables, with their titles, once the first has come.
        await page.waitForFunction(() => {
          window.dispatchEvent(new Event("beforeprint"));
          return document.querySelectorAll("#print-tables h3").length > 0;
        });
        await look("print");
        const download = page.waitForEvent("download");
        await page.getByRole("button", { name: "Report" }).click();
        await page
          .getByRole("dialog", { name: "Report" })
          .getByRole("button", { name: "Web page (.html)" })
          .click();
        const handout = readFileSync(await (await download).path(), "utf8");
        const captions = await page.evaluate(() =>
          JSON.parse(localStorage.getItem("quarvex.session")).problem.captions.filter((c) => c),
        );
        const bare = captions.reduce(
          (t, c) => t.split(c).join(""),
          handout.replace(/<[^>]*>/g, " "),
        );
        for (const line of bare.split("\n"))
          if (cyrillic.test(line)) seen.push({ where: "handout", text: line.trim() });
      }
      await menu(page, "Problem", "Graphical method");
      await page.locator("#plane-picture svg, #message-box[open]").first().waitFor();
      await look("graphical method");
      russian.push(...russianIn(seen).map((t) => `${file ? name : "M too small"}: ${t}`));
      await done(session);
    }
    assert.deepEqual([...new Set(russian)], []);
  });

  test("in each language every menu and item has an access key of its own", async () => {
    for (const locale of ["ru-RU", "en-US"]) {
      const session = await openPage({ locale });
      const keys = await session.page.evaluate(() => {
        const of = (elements) => [...elements].map((el) => [el.dataset.key, el.dataset.code]);
        return [
          of(document.querySelectorAll("[data-menu]")),
          ...[...document.querySelectorAll(".menu-items")].map((items) =>
            of(items.querySelectorAll("[data-command]")),
          ),
        ];
      });
      for (const group of keys) {
        for (const [key, code] of group) {
          assert.ok(key && code, `${locale}: a caption without its key: ${JSON.stringify(group)}`);
        }
        for (const column of [0, 1]) {
          const seen = group.map((k) => k[column]);
          assert.equal(new Set(seen).size, seen.length, `${locale}: ${seen}`);
        }
      }
      await done(session);
    }
  });

  test("the switch changes the language, keeps the typing, and is remembered", async () => {
    const session = await openPage();
    const { page } = session;
    await page.getByRole("textbox", { name: "x1, уравнение 1" }).fill("5/2");
    await page.getByRole("textbox", { name: "x2, функция" }).fill("-3");
    await page.getByRole("button", { name: "en", exact: true }).click();
    await page.getByRole("button", { name: "Solve" }).waitFor();
    assert.equal(await page.getByRole("textbox", { name: "x1, equation 1" }).inputValue(), "5/2");
    assert.equal(
      await page.getByRole("textbox", { name: "x2, objective function" }).inputValue(),
      "-3",
    );
    assert.deepEqual(russianIn(await textsOfPage(page, moduleTexts)), []);
    await page.screenshot({ path: path.join(shots, "en-switched-1280.png") });
    // The module speaks the page's language too: the refusal of a size the editor cannot hold.
    await menu(page, "Settings", "Matrix size");
    await page
      .getByRole("dialog", { name: "Matrix size" })
      .getByLabel("Number of variables")
      .fill("101");
    await page
      .getByRole("dialog", { name: "Matrix size" })
      .getByRole("button", { name: "OK" })
      .click();
    assert.equal(
      await boxText(page),
      "The number of equations and the number of variables must be from 1 to 100",
    );
    await closeBox(page);
    await page
      .getByRole("dialog", { name: "Matrix size" })
      .getByRole("button", { name: "Cancel" })
      .click();
    // Kept across a reload, with the typing.
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    assert.equal(await page.evaluate(() => document.documentElement.lang), "en");
    assert.equal(await page.getByRole("textbox", { name: "x1, equation 1" }).inputValue(), "5/2");
    // And back.
    await page.getByRole("button", { name: "ru", exact: true }).click();
    await page.getByRole("button", { name: "Вычислить" }).waitFor();
    assert.equal(await page.getByRole("textbox", { name: "x1, уравнение 1" }).inputValue(), "5/2");
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    assert.equal(await page.evaluate(() => document.documentElement.lang), "ru");
    await done(session);
  });

  test("after Стоп the new worker speaks the page's language", async () => {
    const session = await openPage({ locale: "en-US" });
    const { page } = session;
    await openFile(
      page,
      path.join(root, "bench/quarvex_engine/dense_signed_98x98.txt"),
      "File",
      "Open",
    );
    await page.getByRole("button", { name: "Solve" }).click();
    await page.getByRole("grid", { name: "Simplex method step" }).waitFor();
    await page.getByRole("button", { name: "Result" }).click();
    await page.getByRole("button", { name: "Stop" }).click();
    await page.getByRole("button", { name: "Stop" }).waitFor({ state: "hidden" });
    await page.waitForFunction(() => !document.getElementById("result").disabled);
    // 98 variables: the picture is refused, in a box the restarted module captions.
    await menu(page, "Problem", "Graphical method");
    await box(page).waitFor({ state: "visible" });
    assert.equal(await page.locator("#message-caption").textContent(), "Graphical method");
    await closeBox(page);
    await done(session);
  });
});
