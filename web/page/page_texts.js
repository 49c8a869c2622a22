// The texts that index.html writes in Russian, put in the chosen language when the page starts
// and when the language changes. index.html keeps its Russian (the page reads the same before its
// scripts run); each text it holds is listed here once, by where it stands.
import { setAccessCaption, tr } from "./texts.js";

// [selector, what, text]: what is "text" (the element's text), "aria" (its aria-label), "access"
// (a caption with an access key after "&"), "lead" (a label's text before its control) or
// "trail" (a label's text after it).
function pageTexts() {
  return [
    [".menubar", "aria", tr("Меню")],
    ['[data-menu="file"]', "access", tr("&Файл")],
    ['[data-menu="file"] + .menu-items', "aria", tr("Файл")],
    ['[data-command="open"]', "access", tr("&Открыть")],
    ['[data-command="examples"]', "access", tr("&Примеры…")],
    ['[data-command="save"]', "access", tr("&Сохранить как")],
    ['[data-command="link"]', "access", tr("Ссы&лка на задачу")],
    ['[data-menu="settings"]', "access", tr("&Настройки")],
    ['[data-menu="settings"] + .menu-items', "aria", tr("Настройки")],
    ['[data-command="size"]', "access", tr("&Размер матрицы")],
    ['[data-command="captions"]', "access", tr("П&одписи столбцов")],
    ['[data-command="settings"]', "access", tr("&Прочие")],
    ['[data-menu="problem"]', "access", tr("&Задача")],
    ['[data-menu="problem"] + .menu-items', "aria", tr("Задача")],
    ['[data-command="dual"]', "access", tr("&Составить двойственную")],
    ['[data-command="graphical"]', "access", tr("&Графический метод")],
    ['[data-menu="help"]', "access", tr("&Помощь")],
    ['[data-menu="help"] + .menu-items', "aria", tr("Помощь")],
    ['[data-command="about"]', "access", tr("&О Программе")],
    ["#language-switch", "aria", tr("Язык")],

    ["#loading", "text", tr("Загрузка…")],
    ["#editor", "aria", tr("Задача")],
    ["#matrix-label", "text", tr("Введите элементы матрицы")],
    ["#function-label", "text", tr("Введите элементы функции")],
    ["#goal", "aria", tr("Цель")],
    ["#compute", "text", tr("Вычислить")],

    ["#results", "aria", tr("Результаты")],
    ["#step-label", "text", tr("Шаг симплекс метода")],
    ["#result", "text", tr("Результат")],
    ["#auto", "text", tr("Авто")],
    ["#manual", "text", tr("Вручную")],
    ['label[for="actions"]', "text", tr("Действия")],
    ["#stop", "text", tr("Стоп")],
    [".outputs > span", "text", tr("Вывод результатов")],
    ["#analysis", "text", tr("Анализ")],
    ["#handout", "text", tr("Отчёт")],
    ["#close-results", "text", tr("Закрыть")],

    ["#plane", "aria", tr("Графический метод")],
    ["#plane > h2", "text", tr("Графический метод")],
    ["#plane-svg", "text", tr("Сохранить рисунок (SVG)")],
    ["#plane-png", "text", tr("Сохранить рисунок (PNG)")],
    ["#close-plane", "text", tr("Закрыть")],

    ['dialog button[value="cancel"]', "text", tr("Отмена")],
    ["#key-title", "text", tr("Ввод ключевого элемента")],
    ["label:has(> #key-row)", "lead", tr("Введите уравнение")],
    ["label:has(> #key-col)", "lead", tr("Введите переменную")],
    ["#size-title", "text", tr("Размер матрицы")],
    ["label:has(> #size-m)", "lead", tr("Количество уравнений")],
    ["label:has(> #size-n)", "lead", tr("Количество переменных")],
    ["#captions-title", "text", tr("Подписи столбцов")],
    ["#settings-title", "text", tr("Прочие настройки")],
    ["#settings-dialog legend", "text", tr("Режим отображения")],
    ['label:has(> [name="number-mode"][value="0"])', "trail", tr("Обыкновенные дроби")],
    ['label:has(> [name="number-mode"][value="1"])', "trail", tr("Десятичные дроби")],
    ["#bounds-title", "text", tr("Ввод ограничений")],
    ["#examples-title", "text", tr("Примеры")],
    ["#handout-title", "text", tr("Отчёт")],
    ['#handout-dialog button[value="html"]', "text", tr("Веб-страница (.html)")],
    ["#analysis-title", "text", tr("Анализ чувствительности")],
    ["#analysis-constraints-title", "text", tr("Ограничения")],
    ["#analysis-variables-title", "text", tr("Переменные")],
    ["#analysis-copy", "text", tr("Копировать")],
    ["#about-title", "text", tr("О Программе")],
    [
      "#about-dialog .message-text",
      "text",
      tr("Учебная программа: М-метод\nв точных дробях, шаг за шагом"),
    ],
  ];
}

// Every text of index.html in the current language; the document's language follows.
export function applyPageTexts(code) {
  document.documentElement.lang = code;
  for (const [selector, what, text] of pageTexts()) {
    for (const element of document.querySelectorAll(selector)) {
      if (what === "text") element.textContent = text;
      else if (what === "aria") element.setAttribute("aria-label", text);
      else if (what === "access") setAccessCaption(element, text);
      else if (what === "lead") element.firstChild.data = `${text} `;
      else if (what === "trail") element.lastChild.data = ` ${text}`;
    }
  }
}
