# SPDX-License-Identifier: MIT
# cmake -DVERSION=1.0 -DPAGES="a.1;b.1" -P check_page_version.cmake
# Each page's title line (.TH) must give "varnolt VERSION" as its source.
foreach(page IN LISTS PAGES)
  file(STRINGS ${page} title REGEX "^\\.TH ")
  if(NOT title MATCHES "\"varnolt ${VERSION}\"")
    message(FATAL_ERROR "${page}: its title line names another version than ${VERSION}:\n${title}")
  endif()
endforeach()
