// Every QtWidgets header includes this one. This copy stands first on the include path of core
// targets only (cmake/Kestrane.cmake), so a widget class used in core code stops the compile
// here rather than at the link of some program. Window classes go in a windows/ folder.
#error "Core code includes a QtWidgets header: window classes belong in a windows/ folder"
