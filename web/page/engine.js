// The page's one way into the module: each command of the session (web/binding/web_session.h)
// goes in as JSON and its answer comes back parsed. Loaded by the worker (importScripts) and by the
// Node tests (require); it computes nothing itself.
"use strict";

class QuarvexEngine {
  constructor(module) {
    this.module = module;
  }

  // The answer's text, as the module wrote it.
  commandText(request) {
    const m = this.module;
    const text = JSON.stringify(request);
    const size = m.lengthBytesUTF8(text) + 1;
    const at = m._malloc(size);
    try {
      m.stringToUTF8(text, at, size);
      return m.UTF8ToString(m._qv_command(at));
    } finally {
      m._free(at);
    }
  }

  command(request) {
    return JSON.parse(this.commandText(request));
  }

  // The bytes of a problem file for "fromFile".
  setBytes(bytes) {
    const at = this.module._qv_bytes_resize(bytes.length);
    this.module.HEAPU8.set(bytes, at);
  }

  // The bytes "toFile" wrote, copied out of the module's memory.
  bytes() {
    const at = this.module._qv_bytes_data();
    return this.module.HEAPU8.slice(at, at + this.module._qv_bytes_size());
  }
}

if (typeof module === "object" && module.exports) module.exports = { QuarvexEngine };
