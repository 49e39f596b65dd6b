# Writes a C++ source that defines each file's bytes as a std::string_view
# NAME in a namespace, which HEADER declares. Run as
#   cmake -DOUTPUT=... -DHEADER=... -DNAMESPACE=... -DFILES="NAME=PATH;..."
#         -P embed_files.cmake
# The bytes are written as numbers, so that nothing in a file, a quote, a
# backslash or a carriage return, can change them.
set(source "// Made by cmake/embed_files.cmake from the files it names; not to be edited.\n")
string(APPEND source "#include \"${HEADER}\"\n\nnamespace {\n\n")
set(definitions "")
foreach(entry IN LISTS FILES)
  string(REGEX MATCH "^([^=]+)=(.*)$" matched "${entry}")
  set(name ${CMAKE_MATCH_1})
  set(path ${CMAKE_MATCH_2})
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND source "// ${path}\nconstexpr unsigned char ${name}Bytes[] = {${bytes}};\n\n")
  string(APPEND definitions
    "const std::string_view ${NAMESPACE}::${name}(reinterpret_cast<const char*>(${name}Bytes),\n"
    "    sizeof ${name}Bytes);\n")
endforeach()
string(APPEND source "}  // namespace\n\n${definitions}")
file(WRITE ${OUTPUT}.new "${source}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
