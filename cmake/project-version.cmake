# The project's version: project() in CMakeLists.txt reads it, and so do the CI scripts, through
# cmake/facts.cmake.
set(tarnivelle_version 1.3.0)
