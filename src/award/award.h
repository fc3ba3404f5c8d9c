// The award room's door: the summary of the logs, its views and renderers.
#pragma once

#include "award/award_views.h"
#include "award/bands_modes.h"
#include "award/claim.h"
#include "award/filters.h"
#include "award/needed.h"
#include "award/report.h"
#include "award/summary.h"
#include "award/tile_map.h"
