#include "main/library/DirectoryInfo.h"
