#include "catalogue/store/datenrecord.h"
