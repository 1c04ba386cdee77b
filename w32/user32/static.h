// The "static" control class: text (SS_LEFT, SS_CENTER) and icons (SS_ICON).
#pragma once

// Registers the class once; the dialog manager calls it before it makes controls.
void static_register_class();
