# Writes a C++ source that carries the given PNG files as byte arrays, one
# ui::TPicture per file, named after the file, in namespace `images`.
# Usage: cmake -DOUTPUT=out.cpp -DINPUTS="a.png|b.png" -P EmbedPictures.cmake
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(body "// Generated from Brizzam_Image/*.png; do not edit.\n#include \"BrizzamImages.h\"\n\nnamespace images {\n\nnamespace {\n\n")
set(defs "")
foreach(input IN LISTS INPUTS)
    get_filename_component(name "${input}" NAME_WE)
    file(READ "${input}" hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR size "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],0x[0-9a-f][0-9a-f],)" "\\1\n    " bytes "${bytes}")
    string(APPEND body "const unsigned char ${name}Data[${size}] = {\n    ${bytes}\n};\n\n")
    string(APPEND defs "const ui::TPicture ${name}{\"${name}\", ${name}Data, sizeof ${name}Data};\n")
endforeach()
string(APPEND body "}  // namespace\n\n${defs}\n}  // namespace images\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
