// The award room's door: the summary of the logs and its views.
#pragma once

#include "award/award_page.h"
#include "award/award_views.h"
#include "award/report.h"
#include "award/report_page.h"
