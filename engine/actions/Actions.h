#pragma once
// Every action factory in one include.
#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "actions/Animate.h"
#include "actions/Composite.h"
#include "actions/Ease.h"
#include "actions/Instant.h"
#include "actions/Interval.h"
