# Install-time script: writes the menu entry "Rozu.desktop" into the installation folder, its
# Exec= naming the starter by its absolute path, quoted and escaped for desktop entries.
set(starter "${CMAKE_INSTALL_PREFIX}/Vy")
# Inside a quoted argument \ " ` $ are escaped; the key's value then doubles every backslash.
string(REPLACE "\\" "\\\\" quoted "${starter}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\${special}" quoted "${quoted}")
endforeach()
string(REPLACE "\\" "\\\\" quoted "${quoted}")

set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/Rozu.desktop")
message(STATUS "Installing: ${entry}")
file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=Rozu
Comment=Live rooms, friends and chat
Exec=\"${quoted}\"
Terminal=false
Categories=Network;AudioVideo;
")
