# Which C and C++ files under a folder are in no list: a source left out of every layer's list would
# be missing from the library, and a header there could still be reached by a quoted include from
# beside it. Every file of every subfolder counts, whatever its suffix (a header named .hpp or .inl
# is as reachable as a .h).
set(TQS_SOURCE_SUFFIXES
  "\\.([hH]|hh|hpp|hxx|h\\+\\+|inc|inl|ipp|tcc|tpp|ixx|cppm|c|cc|cpp|cxx|c\\+\\+)$")

# tqs_unlisted_sources(<out> <root> [LISTED <absolute paths>]): the C and C++ files under <root>,
# in any subfolder, that are not LISTED.
function(tqs_unlisted_sources out root)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "LISTED")
  # A configured build globs again when a file comes or goes; a script (the test) globs once.
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE present ${root}/*)
  else()
    file(GLOB_RECURSE present CONFIGURE_DEPENDS ${root}/*)
  endif()
  list(FILTER present INCLUDE REGEX "${TQS_SOURCE_SUFFIXES}")
  if(ARG_LISTED)
    list(REMOVE_ITEM present ${ARG_LISTED})
  endif()
  set(${out} ${present} PARENT_SCOPE)
endfunction()
