// The window class and the name of the marker that one copy runs, built from it; the page tool
// looks for the same marker.
#pragma once

#define INSTANCE_CLASS_NAME "KROMAWIN7"
#define INSTANCE_MUTEX_SUFFIX "-3f6a2c1e-7b4d-4e88-a913-5c0d27e6b4f9"
#define INSTANCE_MUTEX_NAME INSTANCE_CLASS_NAME "S" INSTANCE_MUTEX_SUFFIX
