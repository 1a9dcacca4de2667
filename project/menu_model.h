#pragma once
// The menu model and its value codecs in one include.

#include "project/geometry.h"
#include "project/hotspot_action.h"
#include "project/menu_config.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"
