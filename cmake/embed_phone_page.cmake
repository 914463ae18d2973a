# Writes the phones' page as a C++ source: cmake -DPAGE=<folder> -DOUTPUT=<file.cpp> -P embed_phone_page.cmake
# Each file becomes a string of hex escapes, so no byte of it is read by the compiler as text (the page is
# UTF-8, whatever the build's character sets).
cmake_minimum_required(VERSION 3.25)
set(files
  "/\;index.html\;text/html\; charset=utf-8"
  "/app.js\;app.js\;text/javascript\; charset=utf-8"
  "/app.css\;app.css\;text/css\; charset=utf-8"
  "/icon.svg\;icon.svg\;image/svg+xml")
set(out "// Made while building by cmake/embed_phone_page.cmake from src/phones/page/; not to be edited.\n")
string(APPEND out "#include \"phones/page_files.h\"\n\nnamespace songhuo {\nnamespace {\n\n")
set(lookups "")
set(n 0)
foreach(entry IN LISTS files)
  string(REPLACE "\\;" ";" entry "${entry}")
  list(GET entry 0 path)
  list(GET entry 1 name)
  list(SUBLIST entry 2 -1 type)
  list(JOIN type ";" type)
  file(READ ${PAGE}/${name} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Eight bytes a line.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "((\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f]))" "\\1\"\n    \"" escaped "${escaped}")
  string(APPEND out "// ${name}\nconstexpr char file${n}[] =\n    \"${escaped}\";\n\n")
  string(APPEND lookups "    if (path == \"${path}\") return PhonePageFile{\"${type}\", std::string_view(file${n}, ${size})};\n")
  math(EXPR n "${n} + 1")
endforeach()
string(APPEND out "}  // namespace\n\nstd::optional<PhonePageFile> phonePageFile(std::string_view path) {\n")
string(APPEND out "${lookups}    return std::nullopt;\n}\n\n}  // namespace songhuo\n")
file(WRITE ${OUTPUT}.new "${out}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
