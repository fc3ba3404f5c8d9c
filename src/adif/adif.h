// The ADIF room's door: reading a log's bytes and finding a record's fields.
#pragma once

#include "adif/adif_reader.h"
#include "adif/contact_fields.h"
