// Every text these screens show has its entry in the strings table.
#include "tests/support/ShownTextsCheck.h"
