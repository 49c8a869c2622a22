// The page's own texts in the chosen language. The Russian texts are written in the code and are
// the keys; the module (its "language" command) hands over the catalog the core's texts come
// from, so that the page and the runs it shows read the same po/<code>.po. tests/texts/
// catalog_complete.sh finds every text given to tr, trCtx and trN in the page's scripts.

const source = { language: "ru", texts: {}, plurals: {}, pluralForm: [] };
let catalog = source;

// The module's answer to "language" (web/binding/page_language.h).
export function useCatalog(answer) {
  catalog = answer?.texts ? answer : source;
}

export function language() {
  return catalog.language;
}

export function tr(russian) {
  return catalog.texts[russian] ?? russian;
}

// A text whose Russian needs two translations, told apart by a context.
export function trCtx(context, russian) {
  return catalog.texts[`${context}\u0004${russian}`] ?? russian;
}

// The form of a text for n: Russian picks one of three by the usual rule, a catalog by its own.
export function trN(n, one, few, many) {
  const last = n % 10,
    lastTwo = n % 100;
  const russian =
    last === 1 && lastTwo !== 11
      ? one
      : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)
        ? few
        : many;
  const forms = catalog.plurals[`${one}\u0000${many}`];
  if (!forms) return russian;
  const form = catalog.pluralForm[n < 200 ? n : 100 + (n % 100)] ?? 0;
  return forms[form] || russian;
}

// A pattern with %1..%9 filled in: fill(tr("Таблица %1"), 3). Values are put in as they are.
export function fill(pattern, ...values) {
  return pattern.replace(/%([1-9])/g, (place, digit) =>
    Number(digit) <= values.length ? String(values[Number(digit) - 1]) : place,
  );
}

// The physical key of each Russian letter on the usual Russian keyboard, so that Alt and the
// underlined letter works whatever layout is on: Alt+Ф is Alt+A there.
const russianKeys = {
  й: "KeyQ",
  ц: "KeyW",
  у: "KeyE",
  к: "KeyR",
  е: "KeyT",
  н: "KeyY",
  г: "KeyU",
  ш: "KeyI",
  щ: "KeyO",
  з: "KeyP",
  х: "BracketLeft",
  ъ: "BracketRight",
  ф: "KeyA",
  ы: "KeyS",
  в: "KeyD",
  а: "KeyF",
  п: "KeyG",
  р: "KeyH",
  о: "KeyJ",
  л: "KeyK",
  д: "KeyL",
  ж: "Semicolon",
  э: "Quote",
  я: "KeyZ",
  ч: "KeyX",
  с: "KeyC",
  м: "KeyV",
  и: "KeyB",
  т: "KeyN",
  ь: "KeyM",
  б: "Comma",
  ю: "Period",
  ё: "Backquote",
};

// A caption with its access key after "&" ("&Файл", "Ссы&лка на задачу") into the element: the
// letter underlined, and data-key / data-code for the menus' key handling (web/page/app.js).
export function setAccessCaption(element, caption) {
  const at = caption.indexOf("&");
  if (at < 0 || at + 1 >= caption.length) {
    element.textContent = caption;
    delete element.dataset.key;
    delete element.dataset.code;
    return;
  }
  const letter = caption[at + 1];
  const before = caption.slice(0, at),
    after = caption.slice(at + 2);
  const underlined = document.createElement("u");
  underlined.textContent = letter;
  element.replaceChildren(...[before, underlined, after].filter((part) => part !== ""));
  const key = letter.toLowerCase();
  element.dataset.key = key;
  element.dataset.code =
    russianKeys[key] ??
    (/^[a-z]$/.test(key) ? `Key${key.toUpperCase()}` : /^[0-9]$/.test(key) ? `Digit${key}` : "");
}
