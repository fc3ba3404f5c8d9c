// The ADIF room's door: reading a log's bytes as they are fed, finding a
// record's fields, cutting the annotations out of a record, writing fields.
#pragma once

#include "adif/adif_reader.h"
#include "adif/adif_writer.h"
#include "adif/contact_fields.h"
#include "adif/record_cleaner.h"
