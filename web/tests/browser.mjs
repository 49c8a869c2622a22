// The page served from the built folder on a port of its own, and Debian's chromium driven by
// Playwright (playwright-core, with no browser of its own): what the page tests share.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { existsSync, mkdirSync } from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";
import { root, site } from "./module.mjs";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".txt": "text/plain; charset=utf-8",
  ".svg": "image/svg+xml",
};

// The page's Content-Security-Policy, as its index.html carries it; the server sends it with every
// file too, so that the worker (which a page's meta element does not cover) runs under it.
const csp = (await readFile(path.join(site, "index.html"), "utf8")).match(
  /http-equiv="Content-Security-Policy" content="([^"]+)"/,
)[1];

// A static server, as any static host is: files of the folder, nothing else.
export async function serveSite() {
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, "http://localhost");
    let file = path.join(site, decodeURIComponent(url.pathname));
    if (!file.startsWith(site)) {
      response.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        "content-type": types[path.extname(file)] ?? "application/octet-stream",
        "content-security-policy": csp,
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Debian's chromium, or the one a setting names (QUARVEX_CHROMIUM), found on PATH otherwise.
function chromiumPath() {
  if (process.env.QUARVEX_CHROMIUM) return process.env.QUARVEX_CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  return "/usr/bin/chromium";
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// Screenshots go to build-web/screenshots, for a person to look at.
export const shots = path.join(root, "build-web/screenshots");
mkdirSync(shots, { recursive: true });
