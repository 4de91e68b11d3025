// SPDX-License-Identifier: Apache-2.0
#ifndef FONTSETUP_H
#define FONTSETUP_H

// Maps the font families named by the forms and the marker renderer
// ("黑体", "微软雅黑", "Segoe UI") to fonts that exist on Linux and Windows,
// so Chinese texts never render as boxes. Call once after the application
// object exists and before any window or marker is made.
void registerFontSubstitutes();

#endif // FONTSETUP_H
