// The answers room's door: where a contact's answer comes from, judging a
// contact and a whole log, and the answers sheet read and written.
#pragma once

#include "answers/annotate.h"
#include "answers/answer_sheet.h"
#include "answers/contact.h"
