#include "catalogue/datenrecord.h"
