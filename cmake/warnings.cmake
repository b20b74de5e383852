# Compiler warnings shared by every target of the project.
set(TQS_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual -Wformat=2)
if(TQS_WARNINGS_AS_ERRORS)
  list(APPEND TQS_WARNING_FLAGS -Werror)
endif()
