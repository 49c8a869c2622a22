// The worker that owns the module and its session: the page sends it commands and draws what
// comes back, so a long run ("Результат", "Авто" on a large table) never stops the page. While a
// command steps, the worker reports the steps taken, at most every tenth of a second.
"use strict";
importScripts("quarvex.js", "engine.js");

let lastReport = 0;
const ready = createQuarvex({
  onProgress(steps) {
    const now = Date.now();
    if (now - lastReport < 100) return;
    lastReport = now;
    postMessage({ progress: steps });
  },
}).then((module) => new QuarvexEngine(module));

onmessage = async (event) => {
  const { id, request, bytes } = event.data;
  const engine = await ready;
  lastReport = Date.now();
  const start = performance.now();
  try {
    if (bytes) engine.setBytes(bytes);
    if (request.cmd === "runJson") {
      const text = engine.commandText(request);
      postMessage({ id, text, ms: performance.now() - start });
      return;
    }
    const answer = engine.command(request);
    // How long the module took, for the page's performance timeline.
    const reply = { id, answer, ms: performance.now() - start };
    if ((request.cmd === "toFile" || request.cmd === "workbook") && answer.size !== undefined)
      reply.bytes = engine.bytes();
    postMessage(reply);
  } catch (error) {
    postMessage({ id, answer: { error: String(error) } });
  }
};
postMessage({ loading: true });
ready.then(() => postMessage({ ready: true }));
