// Resource identifiers shared by the resource script and the program.
#pragma once
// The icon group is named "MAINICON" (a string name, not a number).

// Title banner of the main window: 399 x 89, 24 bits per pixel.
#define IDB_TITLEBANNER 101
// The two 16 x 16 list images side by side (32 x 16), transparent where magenta (FF00FF).
#define IDB_PROJECTIMAGES 102
// The same two images drawn at 20, 24 and 32 pixels (120, 144 and 192 pixels per inch).
#define IDB_PROJECTIMAGES20 103
#define IDB_PROJECTIMAGES24 104
#define IDB_PROJECTIMAGES32 105
// The built-in splash pictures: 450 x 300, 24 bits per pixel, uncompressed.
#define IDB_SPLASH1 201
#define IDB_SPLASH2 202

// The file filter of the project file dialog.
#define IDS_PROJECTFILTER 1001
// The same where a later IDE (bds.exe) is installed: its projects and groups offered too.
#define IDS_PROJECTFILTER_LATER 1002
