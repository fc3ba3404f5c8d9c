// The answers sheet: the calls whose contacts wait for an answer, written
// as TSV (or JSON) for a spreadsheet or an editor, and the filled-in sheet
// read back as answers. Pure text in, text out.
#pragma once

#include "answers/answer_choices.h"
#include "answers/needed_sheet.h"
#include "answers/sheet_answers.h"
#include "answers/sheet_reader.h"
#include "answers/sheet_text.h"
