// The answers sheet in one include: the calls whose contacts wait for an
// answer, gathered from a log and written as TSV (or JSON) for a
// spreadsheet or an editor, and the filled-in sheet read back as answers.
#pragma once

#include "answers/answer_choices.h"   // what a question accepts
#include "answers/needed_sheet.h"     // the sheet written
#include "answers/sheet_answers.h"    // the --answers files' index
#include "answers/sheet_collector.h"  // the sheet's rows from a log
#include "answers/sheet_reader.h"     // a filled-in sheet read
#include "answers/sheet_text.h"       // its bytes decoded
