// The page of quarvex: the editor's grids, the results view and the dialogs. Every text of a
// number, a table, a log line and a box comes from the module (worker.js runs it); this script
// lays them out, forwards clicks and keeps the typed problem in the browser's storage. The page's
// own texts are written in Russian and shown through tr() (texts.js) in the language the module
// chose from the browser's list or the switch.

import { fill, language, tr, useCatalog } from "./texts.js";
import { applyPageTexts } from "./page_texts.js";

const $ = (id) => document.getElementById(id);
const storageKey = "quarvex.session";
const languageKey = "quarvex.language";
const fileCaptionOpen = () => tr("Открыть");
const fileCaptionSave = () => tr("Сохранить как");
const windowTitle = "Rovanta 3.1";
const linkPrefix = "#problem=";

// ---- The worker ------------------------------------------------------------------------------

// The module runs in a worker. "Стоп" ends the worker and starts a new one, which is brought back
// to where the run stood before the stopped command: a run is a function of its problem and the
// presses made, so the commands that made it are given again.
const engine = {
  worker: null,
  next: 1,
  pending: new Map(),
  replay: [], // the "compute" that opened the run, then every press since
  readyPromise: null,
  restoring: null, // while "Стоп" rebuilds the run
  busySince: 0,
  onProgress: null,
  prefer: [], // the languages asked for, best first ("en-US", "ru")
  catalog: null, // the module's answer to "language": the language chosen and its texts

  start() {
    this.worker = new Worker("worker.js");
    const ready = new Promise((resolve) => {
      this.worker.onmessage = (event) => {
        const data = event.data;
        if (data.ready) resolve();
        else if (data.progress !== undefined) this.onProgress?.(data.progress);
        else if (data.id !== undefined) {
          const waiting = this.pending.get(data.id);
          this.pending.delete(data.id);
          waiting?.resolve(data);
        }
      };
    });
    // A new worker (the first one, or the one after "Стоп") takes the page's language before any
    // other command, so that the run it rebuilds speaks it too.
    this.readyPromise = ready.then(async () => {
      this.catalog = await this.send({ cmd: "language", prefer: this.prefer });
    });
    return this.readyPromise;
  },

  call(request, bytes) {
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, request, bytes });
    });
  },

  async command(request, bytes) {
    // A command given while "Стоп" rebuilds the run waits until the run is back.
    while (this.restoring) await this.restoring;
    return this.send(request, bytes);
  },

  async send(request, bytes) {
    const data = await this.call(request, bytes);
    // The module's own time for the command, beside the page's, in the performance timeline.
    if (data.ms !== undefined)
      performance.measure(`quarvex ${request.cmd}`, { end: performance.now(), duration: data.ms });
    if (data.answer?.error) throw new Error(data.answer.error);
    return data.text !== undefined
      ? data.text
      : bytes === undefined && data.bytes
        ? { ...data.answer, bytes: data.bytes }
        : data.answer;
  },

  // Ends the worker in the middle of a command and rebuilds the run without that command.
  stop() {
    if (this.restoring) return this.restoring;
    this.worker.terminate();
    const stopped = [...this.pending.values()];
    this.pending.clear();
    this.restoring = (async () => {
      await this.start();
      for (const request of this.replay) await this.send(request);
    })().finally(() => {
      this.restoring = null;
    });
    for (const waiting of stopped) waiting.reject(new Error("stopped"));
    return this.restoring;
  },
};

// ---- State -----------------------------------------------------------------------------------

const state = {
  problem: null, // the typed problem, as the module returns it
  saved: null, // the problem as last opened, saved or started
  numberMode: 0,
  run: null, // the view of the results window while it is open
  unsaved: false, // typing that was never saved
};

// Whether the typing differs from the problem as last opened or saved, asked of the module after
// each change; the page's state says it too (body[data-unsaved]).
async function noteUnsaved() {
  try {
    state.unsaved = await unsavedWork();
  } catch {
    state.unsaved = false;
  }
  document.body.dataset.unsaved = String(state.unsaved);
}

function persist() {
  noteUnsaved();
  try {
    localStorage.setItem(
      storageKey,
      JSON.stringify({ problem: state.problem, saved: state.saved, numberMode: state.numberMode }),
    );
  } catch {
    // A browser that keeps nothing (private mode, storage full) still runs the page.
  }
}

function restore() {
  try {
    const kept = JSON.parse(localStorage.getItem(storageKey) ?? "null");
    if (kept?.problem) return kept;
  } catch {
    // A damaged entry is a fresh start.
  }
  return null;
}

// ---- Message boxes ---------------------------------------------------------------------------

// A box with its caption, text and buttons; resolves with the value of the button pressed
// ("cancel" for Esc).
function messageBox(caption, text, buttons = [["ok", "OK"]], icon = "") {
  const box = $("message-box");
  $("message-caption").textContent = caption;
  $("message-text").textContent = text;
  const row = $("message-buttons");
  row.replaceChildren(
    ...buttons.map(([value, label]) => {
      const button = document.createElement("button");
      button.value = value;
      button.textContent = label;
      return button;
    }),
  );
  box.dataset.icon = icon;
  return showDialog(box);
}

function showDialog(dialog) {
  return new Promise((resolve) => {
    dialog.returnValue = "cancel";
    const done = () => {
      dialog.removeEventListener("close", done);
      resolve(dialog.returnValue || "cancel");
    };
    dialog.addEventListener("close", done);
    dialog.showModal();
  });
}

async function showMessages(messages) {
  for (const message of messages ?? [])
    await messageBox(message.caption, message.text, undefined, message.icon);
}

// ---- The editor's grids ----------------------------------------------------------------------

function cellInput(value, label, grid, row, col) {
  const input = document.createElement("input");
  input.value = value;
  input.setAttribute("aria-label", label);
  input.dataset.grid = grid;
  input.dataset.row = row;
  input.dataset.col = col;
  input.autocomplete = "off";
  input.spellcheck = false;
  return input;
}

function headerCell(text) {
  const th = document.createElement("th");
  th.setAttribute("role", "columnheader");
  th.textContent = text;
  return th;
}

function drawEditor() {
  const p = state.problem;
  const headers = p.matrix[0];
  const matrix = $("matrix-grid");
  const head = document.createElement("tr");
  head.setAttribute("role", "row");
  head.append(headerCell(""), ...headers.map(headerCell));
  const rows = [head];
  for (let r = 1; r <= p.m; r += 1) {
    const line = document.createElement("tr");
    line.setAttribute("role", "row");
    const number = document.createElement("th");
    number.setAttribute("role", "rowheader");
    number.textContent = String(r);
    line.append(number);
    for (let c = 0; c < p.n + 2; c += 1) {
      const td = document.createElement("td");
      td.setAttribute("role", "gridcell");
      td.append(
        cellInput(p.matrix[r][c], fill(tr("%1, уравнение %2"), headers[c], r), "matrix", r, c),
      );
      line.append(td);
    }
    rows.push(line);
  }
  matrix.replaceChildren(...rows);

  const fn = $("function-grid");
  const fhead = document.createElement("tr");
  fhead.setAttribute("role", "row");
  fhead.append(...p.function[0].map(headerCell));
  const frow = document.createElement("tr");
  frow.setAttribute("role", "row");
  for (let c = 0; c < p.n; c += 1) {
    const td = document.createElement("td");
    td.setAttribute("role", "gridcell");
    td.append(
      cellInput(p.function[1][c], fill(tr("%1, функция"), p.function[0][c]), "function", 1, c),
    );
    frow.append(td);
  }
  fn.replaceChildren(fhead, frow);
  $("goal").value = p.goal === "Min" ? "Min" : "Max";
  document.querySelector('[data-command="captions"]').disabled = p.dual;
}

// The grids' texts into the problem, as the window reads its grids before each command.
function readEditor() {
  for (const input of document.querySelectorAll("#editor input[data-grid]")) {
    const target = input.dataset.grid === "matrix" ? state.problem.matrix : state.problem.function;
    target[Number(input.dataset.row)][Number(input.dataset.col)] = input.value;
  }
  state.problem.goal = $("goal").value;
}

function cellOf(grid, row, col) {
  return document.querySelector(
    `#editor input[data-grid="${grid}"][data-row="${row}"][data-col="${col}"]`,
  );
}

// Clears the frame of a faulty cell once it is typed in again.
function clearFault() {
  for (const input of document.querySelectorAll("#editor input.fault")) {
    input.classList.remove("fault");
    input.removeAttribute("aria-invalid");
  }
}

// The check's box, then its cell focused and framed, as the editor does.
async function showFault(fault) {
  await messageBox(fault.caption, fault.message, undefined, "exclamation");
  focusFault(fault);
}

function focusFault(fault) {
  const input = cellOf(fault.grid, fault.row, fault.col);
  if (input) {
    clearFault();
    input.classList.add("fault");
    input.setAttribute("aria-invalid", "true");
    input.focus();
    input.select();
  }
}

// Arrows and Enter move through a grid, as in the windows' grids; Tab goes on to the next cell.
function gridKeys(event) {
  const input = event.target;
  if (!(input instanceof HTMLInputElement) || !input.closest("table")) return;
  const table = input.closest("table");
  const cells = [...table.querySelectorAll("input")];
  const row = (i) => cells[i].closest("tr");
  const index = cells.indexOf(input);
  const sameColumn = (step) => {
    const col = input.closest("td").cellIndex;
    let line = input.closest("tr");
    do line = step > 0 ? line.nextElementSibling : line.previousElementSibling;
    while (line && !line.cells[col]?.querySelector("input"));
    return line?.cells[col]?.querySelector("input");
  };
  let target = null;
  if (event.key === "ArrowDown") target = sameColumn(1);
  else if (event.key === "ArrowUp") target = sameColumn(-1);
  else if (event.key === "ArrowLeft" && input.selectionStart === 0 && input.selectionEnd === 0)
    target = cells[index - 1] && row(index - 1) === row(index) ? cells[index - 1] : null;
  else if (event.key === "ArrowRight" && input.selectionStart === input.value.length)
    target = cells[index + 1] && row(index + 1) === row(index) ? cells[index + 1] : null;
  else if (event.key === "Enter" && !event.altKey && !event.ctrlKey)
    target = cells[index + 1] ?? null;
  else return;
  if (target) {
    event.preventDefault();
    target.focus();
    target.select();
  } else if (event.key === "Enter") {
    event.preventDefault();
  }
}

// ---- Editor commands -------------------------------------------------------------------------

async function unsavedWork() {
  readEditor();
  const answer = await engine.command({
    cmd: "unsaved",
    problem: state.problem,
    saved: state.saved,
  });
  return answer.unsaved;
}

// The question before typing is replaced: Да saves first (a problem that cannot be saved says
// which cell, and asks again), Нет gives the typing up, Отмена keeps it.
async function saveChangesFirst() {
  if (!(await unsavedWork())) return true;
  for (;;) {
    const choice = await messageBox(windowTitle, tr("Сохранить изменения в задаче?"), [
      ["yes", tr("Да")],
      ["no", tr("Нет")],
      ["cancel", tr("Отмена")],
    ]);
    if (choice === "no") return true;
    if (choice !== "yes") return false;
    const check = await engine.command({ cmd: "check", problem: state.problem });
    if (check.fault) {
      await showFault(check.fault);
      continue;
    }
    return saveAs();
  }
}

function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

async function saveAs() {
  readEditor();
  const answer = await engine.command({ cmd: "toFile", problem: state.problem });
  if (answer.fault) {
    await showFault(answer.fault);
    return false;
  }
  if (answer.refusal) {
    await messageBox(fileCaptionSave(), answer.refusal.text);
    return false;
  }
  download("problem.txt", answer.bytes, "text/plain");
  state.saved = structuredClone(state.problem);
  persist();
  return true;
}

// Opens the bytes of a problem file; a refused file leaves the editor as it was.
async function openBytes(bytes) {
  const answer = await engine.command({ cmd: "fromFile" }, bytes);
  if (answer.refusal) {
    await messageBox(fileCaptionOpen(), answer.refusal.text);
    return false;
  }
  closeResults();
  state.problem = answer.problem;
  state.saved = structuredClone(answer.problem);
  drawEditor();
  persist();
  refreshPlane();
  return true;
}

// A file chosen or dropped; "Открыть" asked about unsaved typing before its chooser, a drop
// asks here.
async function openFile(file, ask) {
  if (!file) return;
  if (ask && !(await saveChangesFirst())) return;
  await openBytes(new Uint8Array(await file.arrayBuffer()));
}

async function openExamples() {
  if (!(await saveChangesFirst())) return;
  const list = $("examples-list");
  let names = [];
  try {
    names = await (await fetch("examples/index.json")).json();
  } catch {
    names = [];
  }
  list.replaceChildren(
    ...names.map((name) => {
      const li = document.createElement("li");
      const button = document.createElement("button");
      button.value = name;
      button.textContent = name;
      li.append(button);
      return li;
    }),
  );
  const choice = await showDialog($("examples-dialog"));
  if (choice === "cancel" || !names.includes(choice)) return;
  const response = await fetch(`examples/${encodeURIComponent(choice)}`);
  await openBytes(new Uint8Array(await response.arrayBuffer()));
}

// The link of the typed problem: its file's text, as UTF-8, percent-encoded after "#problem=".
async function copyLink() {
  readEditor();
  const answer = await engine.command({ cmd: "toFile", problem: state.problem });
  if (answer.fault) return showFault(answer.fault);
  if (answer.refusal) return messageBox(fileCaptionSave(), answer.refusal.text);
  const text = decodeFileText(answer.bytes);
  const link = `${location.href.split("#")[0]}${linkPrefix}${encodeURIComponent(text)}`;
  try {
    await navigator.clipboard.writeText(link);
  } catch {
    // Without the clipboard the link is still shown in the address bar.
  }
  history.replaceState(null, "", link);
  await messageBox(tr("Ссылка на задачу"), link);
}

// A file written in Windows-1251 or UTF-8, as text: the reader takes both.
function decodeFileText(bytes) {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder("windows-1251").decode(bytes);
  }
}

async function openLink() {
  if (!location.hash.startsWith(linkPrefix)) return;
  let text;
  try {
    text = decodeURIComponent(location.hash.slice(linkPrefix.length));
  } catch {
    await messageBox(fileCaptionOpen(), tr("Ссылка на задачу повреждена"));
    return;
  }
  history.replaceState(null, "", location.href.split("#")[0]);
  if (!(await saveChangesFirst())) return;
  await openBytes(new TextEncoder().encode(text));
}

async function compute() {
  readEditor();
  const answer = await runCommand(
    { cmd: "compute", problem: state.problem, numberMode: state.numberMode },
    true,
  );
  if (!answer) return;
  if (answer.fault) return showFault(answer.fault);
  if (answer.refusal)
    return messageBox(answer.refusal.caption, answer.refusal.text, undefined, "exclamation");
  state.problem = answer.problem;
  drawEditor();
  persist();
  openResults(answer.view);
  await showMessages(answer.messages);
}

async function changeSize() {
  readEditor();
  $("size-m").value = String(state.problem.m);
  $("size-n").value = String(state.problem.n);
  for (;;) {
    if ((await showDialog($("size-dialog"))) !== "ok") return;
    const m = Number.parseInt($("size-m").value, 10),
      n = Number.parseInt($("size-n").value, 10);
    const answer = await engine.command({
      cmd: "new",
      m: Number.isFinite(m) ? m : 0,
      n: Number.isFinite(n) ? n : 0,
    });
    if (answer.refusal) {
      await messageBox(answer.refusal.caption, answer.refusal.text);
      continue;
    }
    if (!(await saveChangesFirst())) return;
    state.problem = answer.problem;
    drawEditor();
    persist();
    refreshPlane();
    return;
  }
}

async function editCaptions() {
  readEditor();
  const p = state.problem;
  const grid = $("captions-grid");
  const rows = [];
  const head = document.createElement("tr");
  head.append(headerCell(tr("Переменная")), headerCell(tr("Обозначение")));
  rows.push(head);
  for (let k = 0; k <= p.n; k += 1) {
    const line = document.createElement("tr");
    line.setAttribute("role", "row");
    const name = document.createElement("th");
    name.setAttribute("role", "rowheader");
    name.textContent = k < p.n ? `x${k + 1}` : "b";
    const td = document.createElement("td");
    td.setAttribute("role", "gridcell");
    const input = cellInput(
      p.captions[k] ?? "",
      fill(tr("Обозначение %1"), name.textContent),
      "captions",
      k,
      0,
    );
    td.append(input);
    line.append(name, td);
    rows.push(line);
  }
  grid.replaceChildren(...rows);
  if ((await showDialog($("captions-dialog"))) !== "ok") return;
  const captions = [...grid.querySelectorAll("input")].map((input) => input.value);
  const answer = await engine.command({ cmd: "captions", problem: p, captions });
  state.problem = answer.problem;
  drawEditor();
  persist();
}

async function otherSettings() {
  for (const radio of document.querySelectorAll('input[name="number-mode"]'))
    radio.checked = Number(radio.value) === state.numberMode;
  if ((await showDialog($("settings-dialog"))) !== "ok") return;
  state.numberMode = Number(
    document.querySelector('input[name="number-mode"]:checked')?.value ?? 0,
  );
  persist();
  refreshPlane();
}

async function makeDual() {
  readEditor();
  const check = await engine.command({ cmd: "check", problem: state.problem });
  if (check.fault) return showFault(check.fault);
  const p = state.problem;
  const grid = $("bounds-grid");
  const rows = [];
  for (let k = 0; k < p.n; k += 1) {
    const line = document.createElement("tr");
    line.setAttribute("role", "row");
    const name = document.createElement("th");
    name.setAttribute("role", "rowheader");
    name.textContent = p.function[0][k];
    const td = document.createElement("td");
    td.setAttribute("role", "gridcell");
    const select = document.createElement("select");
    select.setAttribute("aria-label", fill(tr("Ограничение %1"), p.function[0][k]));
    for (const [value, text] of [
      ["0", ">= 0"],
      ["1", "><"],
    ]) {
      const option = document.createElement("option");
      option.value = value;
      option.textContent = text;
      select.append(option);
    }
    select.value = String(p.signs[k] ?? 0);
    td.append(select);
    line.append(name, td);
    rows.push(line);
  }
  grid.replaceChildren(...rows);
  if ((await showDialog($("bounds-dialog"))) !== "ok") return;
  const signs = [...grid.querySelectorAll("select")].map((select) => Number(select.value));
  const answer = await engine.command({ cmd: "dual", problem: p, signs });
  if (answer.refusal) {
    await messageBox(answer.refusal.caption, answer.refusal.text, undefined, "exclamation");
    if (answer.fault) focusFault(answer.fault);
    return;
  }
  state.problem = answer.problem;
  drawEditor();
  persist();
  refreshPlane();
}

// ---- The results view ------------------------------------------------------------------------

// A table of texts as the results grid shows it: the header row and, in the tableau, the basis
// column as headers. Cells take their roles from the grid (td: gridcell, th: column or row
// header), so a large table costs one element and one text per cell.
function drawTableau(table, rows, clickable) {
  const out = rows.map((cells, r) => {
    const line = document.createElement("tr");
    for (let c = 0; c < cells.length; c += 1) {
      const header = r === 0 || (clickable && c === 0);
      const cell = document.createElement(header ? "th" : "td");
      if (header) cell.scope = r === 0 ? "col" : "row";
      cell.textContent = cells[c];
      line.append(cell);
    }
    return line;
  });
  table.classList.toggle("clickable", clickable);
  table.replaceChildren(...out);
}

// The key element a click on a cell of the tableau names for "Вручную": its equation and
// variable, or nothing for the header row, the basis and БП columns and the index row.
function keyElementOf(cell) {
  const row = cell.parentElement.rowIndex,
    col = cell.cellIndex;
  const rows = cell.closest("table").rows.length;
  if (cell.tagName !== "TD" || row < 1 || row >= rows - 1 || col < 2) return null;
  return { row: String(row), col: String(col - 1) };
}

// The tables the run has shown, kept for print: the results view shows the last one only. Their
// texts are fetched as they come; the printed tables are drawn only when the page is printed.
const printTables = [];
let printChain = Promise.resolve();
function keepPrintTables(view) {
  printChain = printChain
    .then(async () => {
      printTables.length = Math.min(printTables.length, view.shown);
      if (printTables.length < view.shown) {
        const answer = await engine.command({ cmd: "shown", from: printTables.length });
        printTables.push(...answer.tables);
      }
    })
    .catch(() => {});
}

function drawPrintTables() {
  if (!state.run) return;
  $("print-tables").replaceChildren(
    ...printTables.flatMap((rows, t) => {
      const title = document.createElement("h3");
      title.textContent = fill(tr("Таблица %1"), t + 1);
      const table = document.createElement("table");
      table.className = "grid tableau";
      drawTableau(table, rows, false);
      return [title, table];
    }),
  );
}

function drawRun(view) {
  state.run = view;
  keepPrintTables(view);
  drawTableau($("tableau"), view.grid, true);
  const log = $("actions");
  log.value = view.log;
  log.scrollTop = log.scrollHeight;
  drawCounters(view);
  $("auto").disabled = !view.auto;
  $("manual").disabled = !view.manual;
  $("result").disabled = !view.result;
  $("analysis").disabled = !view.analysis;
  $("excel").disabled = !view.excel;
}

function drawCounters(view) {
  $("counters").textContent = fill(tr("Таблица %1"), view.tableaux);
}

function openResults(view) {
  $("editor").inert = true;
  $("results").hidden = false;
  drawRun(view);
  $("result").disabled ? $("auto").focus() : $("result").focus();
}

function closeResults() {
  if ($("results").hidden) return;
  $("results").hidden = true;
  $("editor").inert = false;
  state.run = null;
  engine.replay = [];
  printTables.length = 0;
  $("print-tables").replaceChildren();
  $("compute").focus();
  refreshPlane();
}

// A command of the run: "Стоп" is there while it steps, and the progress line after 0.3 s.
// Returns the answer, or nothing when it was stopped.
async function runCommand(request, opening = false) {
  const buttons = ["result", "auto", "manual", "compute", "handout", "analysis", "excel"].map($);
  const before = buttons.map((b) => b.disabled);
  buttons.forEach((b) => (b.disabled = true));
  const progress = $("progress");
  const text = $("progress-text");
  engine.onProgress = (steps) => {
    text.textContent = fill(tr("Пройдено таблиц: %1"), steps);
  };
  text.textContent = "";
  progress.hidden = false;
  const timer = setTimeout(() => {
    if (!text.textContent) text.textContent = tr("Идёт вычисление…");
    if (opening) $("results").hidden = false;
    text.hidden = false;
  }, 300);
  text.hidden = true;
  try {
    const answer = await engine.command(request);
    if (!answer.fault && !answer.refusal && !answer.refused) {
      if (opening) engine.replay = [request];
      else engine.replay.push(request);
    }
    return answer;
  } catch (error) {
    if (error.message !== "stopped") throw error;
    // The table stays as it was before the command.
    if (opening && !state.run) $("results").hidden = true;
    return null;
  } finally {
    clearTimeout(timer);
    progress.hidden = true;
    engine.onProgress = null;
    buttons.forEach((b, i) => (b.disabled = before[i]));
  }
}

async function press(request) {
  const answer = await runCommand(request);
  if (!answer) return;
  drawRun(answer.view);
  await showMessages(answer.messages);
  refreshPlane();
}

async function manual(prefill) {
  if (prefill) {
    $("key-row").value = prefill.row;
    $("key-col").value = prefill.col;
  }
  if ((await showDialog($("key-dialog"))) !== "ok") return;
  const r = Number.parseInt($("key-row").value, 10),
    k = Number.parseInt($("key-col").value, 10);
  await press({ cmd: "manual", r: Number.isFinite(r) ? r : 0, k: Number.isFinite(k) ? k : 0 });
}

async function analysis() {
  const answer = await engine.command({ cmd: "sensitivity" });
  if (!answer.report) return;
  const report = answer.report;
  $("analysis-title").textContent = report.caption;
  $("analysis-constraints-title").textContent = report.constraintsTitle;
  $("analysis-variables-title").textContent = report.variablesTitle;
  drawTableau($("analysis-constraints"), report.constraints, false);
  drawTableau($("analysis-variables"), report.variables, false);
  $("analysis-note").textContent = report.note;
  const choice = await showDialog($("analysis-dialog"));
  if (choice === "copy") {
    try {
      await navigator.clipboard.writeText(report.tabText);
    } catch {
      // No clipboard: nothing to copy to.
    }
  }
}

// "Excel": the workbook of the run's tables, downloaded under the name the button gives its files.
async function workbook() {
  const answer = await engine.command({ cmd: "workbook" });
  if (answer.refusal) return messageBox("Excel", answer.refusal.text, undefined, "warning");
  download(
    answer.name,
    answer.bytes,
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
  );
}

async function handout() {
  const choice = await showDialog($("handout-dialog"));
  if (choice !== "html" && choice !== "latex") return;
  const answer = await engine.command({ cmd: "handout", format: choice });
  const html = choice === "html";
  download(
    html ? "handout.html" : "handout.tex",
    answer.text,
    html ? "text/html" : "application/x-tex",
  );
}

// ---- The graphical method --------------------------------------------------------------------

let planeSvg = "";

async function showPlane() {
  readEditor();
  $("plane").hidden = false;
  await refreshPlane(true);
}

async function refreshPlane(force = false) {
  if ($("plane").hidden && !force) return;
  const box = $("plane-picture");
  const width = Math.max(300, Math.min(1000, (box.clientWidth || 642) - 2));
  const answer = await engine.command({
    cmd: "plane",
    problem: state.problem,
    numberMode: state.numberMode,
    width,
    height: Math.round(width * 0.75),
    path: state.run !== null,
  });
  if (answer.refusal) {
    // Asked for, the picture is refused with the window's box; following the editor, it says
    // why in its place.
    planeSvg = "";
    box.replaceChildren();
    $("plane-notice").textContent = answer.refusal.text;
    if (force) {
      $("plane").hidden = true;
      await messageBox(answer.refusal.caption, answer.refusal.text);
    }
    return;
  }
  planeSvg = answer.svg;
  // The picture is the module's SVG text, parsed as an image document: it carries no script.
  const doc = new DOMParser().parseFromString(planeSvg, "image/svg+xml");
  box.replaceChildren(document.importNode(doc.documentElement, true));
  $("plane-notice").textContent = answer.notice;
}

function savePlanePng() {
  if (!planeSvg) return;
  const svg = $("plane-picture").querySelector("svg");
  if (!svg) return;
  const width = Number(svg.getAttribute("width")),
    height = Number(svg.getAttribute("height"));
  const image = new Image();
  image.onload = () => {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d");
    context.fillStyle = "#fff";
    context.fillRect(0, 0, width, height);
    context.drawImage(image, 0, 0);
    canvas.toBlob((blob) => download("plane.png", blob, "image/png"), "image/png");
  };
  image.src = URL.createObjectURL(new Blob([planeSvg], { type: "image/svg+xml" }));
}

// ---- Menus -----------------------------------------------------------------------------------

const commands = {
  open: async () => {
    if (!(await saveChangesFirst())) return;
    $("file-input").value = "";
    $("file-input").click();
  },
  examples: openExamples,
  save: saveAs,
  link: copyLink,
  size: changeSize,
  captions: editCaptions,
  settings: otherSettings,
  dual: makeDual,
  graphical: showPlane,
  about: () => showDialog($("about-dialog")),
};

function closeMenus() {
  for (const button of document.querySelectorAll("[data-menu]")) {
    button.setAttribute("aria-expanded", "false");
    button.nextElementSibling.hidden = true;
  }
}

function openMenu(button, focusFirst) {
  closeMenus();
  button.setAttribute("aria-expanded", "true");
  const items = button.nextElementSibling;
  items.hidden = false;
  if (focusFirst) items.querySelector("button:not(:disabled)")?.focus();
}

function setUpMenus() {
  for (const button of document.querySelectorAll("[data-menu]")) {
    button.addEventListener("click", () => {
      const open = button.getAttribute("aria-expanded") === "true";
      if (open) closeMenus();
      else openMenu(button, false);
    });
  }
  for (const item of document.querySelectorAll("[data-command]")) {
    item.addEventListener("click", async () => {
      closeMenus();
      if (!$("results").hidden && item.dataset.command !== "graphical") return;
      await commands[item.dataset.command]();
    });
  }
  document.addEventListener("click", (event) => {
    if (!event.target.closest(".menu")) closeMenus();
  });
  // The access keys of the menus: Alt and the underlined letter opens a menu, the letter alone
  // then picks its item; Esc closes it. Ctrl+O and Ctrl+S as in the windows.
  document.addEventListener("keydown", (event) => {
    const openItems = document.querySelector(".menu-items:not([hidden])");
    const matches = (el) =>
      el.dataset.key === event.key.toLowerCase() ||
      (event.altKey && el.dataset.code === event.code);
    if (event.altKey && !event.ctrlKey) {
      const menu = [...document.querySelectorAll("[data-menu]")].find(matches);
      if (menu) {
        event.preventDefault();
        openMenu(menu, true);
        return;
      }
    }
    if (openItems) {
      if (event.key === "Escape") {
        closeMenus();
        return;
      }
      const item = [...openItems.querySelectorAll("[data-command]")].find(
        (el) => el.dataset.key === event.key.toLowerCase() || el.dataset.code === event.code,
      );
      if (item && !item.disabled) {
        event.preventDefault();
        item.click();
      } else if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        const items = [...openItems.querySelectorAll("button:not(:disabled)")];
        const i = items.indexOf(document.activeElement);
        items[(i + (event.key === "ArrowDown" ? 1 : items.length - 1)) % items.length]?.focus();
      }
      return;
    }
    if (
      event.ctrlKey &&
      !event.altKey &&
      $("results").hidden &&
      !document.querySelector("dialog[open]")
    ) {
      if (event.code === "KeyO") {
        event.preventDefault();
        commands.open();
      } else if (event.code === "KeyS") {
        event.preventDefault();
        commands.save();
      }
    }
  });
}

// ---- The language --------------------------------------------------------------------------

// The language the user chose with the switch, then the browser's; the module takes the first
// that has a catalog, Russian when none has.
function preferredLanguages() {
  let chosen = null;
  try {
    chosen = localStorage.getItem(languageKey);
  } catch {
    // No storage: the browser's languages.
  }
  const browser = navigator.languages?.length ? navigator.languages : [navigator.language];
  return [chosen, ...browser].filter(Boolean);
}

function languageName(code) {
  if (code === "ru") return tr("Русский");
  if (code === "en") return tr("Английский");
  return code;
}

// The switch: one button per language the module can show, the current one pressed.
function drawLanguageSwitch(available) {
  $("language-switch").replaceChildren(
    ...available.map((code) => {
      const button = document.createElement("button");
      button.type = "button";
      button.lang = code;
      button.textContent = code;
      button.title = languageName(code);
      button.setAttribute("aria-pressed", String(code === language()));
      button.addEventListener("click", () => switchLanguage(code));
      return button;
    }),
  );
}

// Every text in the catalog's language: the page's own, the module's next texts (log lines,
// boxes, tables of the next commands). The typing stays as it is, the open run goes on.
function useLanguage(answer) {
  engine.catalog = answer;
  useCatalog(answer);
  engine.prefer = [language()];
  applyPageTexts(language());
  drawLanguageSwitch(answer.available);
}

async function switchLanguage(code) {
  if (code === language()) return;
  try {
    localStorage.setItem(languageKey, code);
  } catch {
    // Not kept: the switch still holds for this visit.
  }
  // A worker started from now on ("Стоп") takes the new language as it starts.
  engine.prefer = [code];
  let answer;
  try {
    answer = await engine.command({ cmd: "language", prefer: [code] });
  } catch (error) {
    if (error.message !== "stopped") throw error;
    // "Стоп" ended the worker before it answered: the new one has taken the language.
    await engine.restoring;
    answer = engine.catalog;
  }
  useLanguage(answer);
  // The grids carry the language in their cells' names: drawn again from what is typed.
  readEditor();
  drawEditor();
  if (state.run) drawCounters(state.run);
  refreshPlane();
}

// ---- Start -----------------------------------------------------------------------------------

async function main() {
  const prefer = preferredLanguages();
  // In another language than the page's Russian the page stays hidden until its texts are in.
  if (!/^ru\b/i.test(prefer[0] ?? "ru")) document.documentElement.dataset.texts = "pending";
  engine.prefer = prefer;
  setUpMenus();
  await engine.start();
  useLanguage(engine.catalog);
  delete document.documentElement.dataset.texts;
  const kept = restore();
  if (kept) {
    state.problem = kept.problem;
    state.saved = kept.saved ?? kept.problem;
    state.numberMode = kept.numberMode === 1 ? 1 : 0;
  } else {
    state.problem = (await engine.command({ cmd: "new", m: 3, n: 3 })).problem;
    state.saved = structuredClone(state.problem);
  }
  drawEditor();

  const editor = $("editor");
  editor.addEventListener("keydown", gridKeys);
  editor.addEventListener("input", () => {
    clearFault();
    readEditor();
    persist();
  });
  $("goal").addEventListener("change", () => {
    readEditor();
    persist();
  });
  $("compute").addEventListener("click", compute);
  $("auto").addEventListener("click", () => press({ cmd: "auto" }));
  $("result").addEventListener("click", () => press({ cmd: "result" }));
  $("manual").addEventListener("click", () => manual(null));
  $("tableau").addEventListener("click", (event) => {
    const cell = event.target.closest("td");
    const key = cell && keyElementOf(cell);
    if (key) manual(key);
  });
  $("stop").addEventListener("click", () => engine.stop());
  $("analysis").addEventListener("click", analysis);
  $("handout").addEventListener("click", handout);
  $("excel").addEventListener("click", workbook);
  $("close-results").addEventListener("click", closeResults);
  $("close-plane").addEventListener("click", () => ($("plane").hidden = true));
  $("plane-svg").addEventListener(
    "click",
    () => planeSvg && download("plane.svg", planeSvg, "image/svg+xml"),
  );
  $("plane-png").addEventListener("click", savePlanePng);
  $("file-input").addEventListener("change", (event) => openFile(event.target.files[0], false));

  // A file dropped anywhere on the page opens as "Открыть" opens it.
  document.addEventListener("dragover", (event) => {
    if (event.dataTransfer?.types.includes("Files")) event.preventDefault();
  });
  document.addEventListener("drop", (event) => {
    const files = event.dataTransfer?.files;
    if (!files || files.length !== 1) return;
    event.preventDefault();
    if ($("results").hidden) openFile(files[0], true);
  });

  // Leaving the page with typing that was never saved asks first. The typing itself is kept
  // in the browser's storage and comes back on reload.
  editor.addEventListener("change", noteUnsaved);
  // The picture follows the editor, as the graphical window does.
  editor.addEventListener("change", () => refreshPlane());
  window.addEventListener("beforeunload", (event) => {
    if (state.unsaved) event.preventDefault();
  });
  window.addEventListener("hashchange", openLink);
  window.addEventListener("beforeprint", drawPrintTables);
  // The picture is laid out again for a new width, as the window's is when it is resized.
  let resizeTimer = 0;
  window.addEventListener("resize", () => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(() => refreshPlane(), 200);
  });
  window.addEventListener("afterprint", () => $("print-tables").replaceChildren());

  $("loading").hidden = true;
  document.body.dataset.ready = "true";
  performance.mark("quarvex-ready");
  await openLink();
  await noteUnsaved();
}

main();
