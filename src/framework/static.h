// CStatic: a label or a group box, which needs nothing that CWnd lacks.
#pragma once

#include "framework/window.h"

using CStatic = CWnd;
