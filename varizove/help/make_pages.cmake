# Makes the help pages of the main program from contexts.txt:
#   cmake -DTABLE=contexts.txt -DOUTPUT=<folder> -P make_pages.cmake
file(STRINGS ${TABLE} lines ENCODING UTF-8)
file(MAKE_DIRECTORY ${OUTPUT})
set(contents "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE "\t" ";" fields "${line}")
  list(GET fields 0 number)
  list(GET fields 1 title)
  list(GET fields 2 text)
  file(WRITE ${OUTPUT}/${number}.html
    "<html><head><title>${title}</title></head>\n<body><h1>${title}</h1>\n<p>${text}</p>\n"
    "<p><a href=\"index.html\">Contents</a></p>\n</body></html>\n")
  string(APPEND contents "<li><a href=\"${number}.html\">${title}</a></li>\n")
endforeach()
file(WRITE ${OUTPUT}/index.html
  "<html><head><title>Velluce help</title></head>\n<body><h1>Velluce help</h1>\n<ul>\n${contents}</ul>\n</body></html>\n")
