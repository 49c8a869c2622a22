// Start-up of simplex: the application's title and the five forms, made once in their order.
#pragma once

// Sets the title, seeds the generator of "Случайные" with 0 and creates AnswerForm (the main
// window), DataForm, OpForm, OptForm and Form1, running each one's creation handler.
void CreateSimplexForms();

// Frees the forms and the searches (at the end of the program, and between tests).
void DestroySimplexForms();
