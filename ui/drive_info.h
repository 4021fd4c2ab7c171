// What the SD area learns about the chosen card drive: the removable drives of the platform layer.
#pragma once

#include "platform/removable_drives.h"
#include "sdcard/drive_info.h"
