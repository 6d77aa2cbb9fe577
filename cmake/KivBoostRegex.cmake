# Boost.Regex, header-only, beneath kiv::StringBase::GetMatches: unlike
# std::regex it does not recurse per character, and it gives up with an
# exception on a search that grows too costly in work or in depth.
#
# Standalone mode, on every host alike, needs no other part of Boost. The
# cross build must not see the host's /usr/include, whose C library headers
# would shadow mingw's, so it gets a folder holding only a `boost` link to
# the host's Boost headers.
add_library(kiv_boost_regex INTERFACE)
target_compile_definitions(kiv_boost_regex INTERFACE BOOST_REGEX_STANDALONE)
if(CMAKE_CROSSCOMPILING)
  set(KIV_BOOST_HEADERS /usr/include/boost CACHE PATH "The host's Boost headers")
  if(NOT EXISTS ${KIV_BOOST_HEADERS}/regex.hpp)
    message(FATAL_ERROR "No Boost.Regex in ${KIV_BOOST_HEADERS} (Debian: libboost1.81-dev)")
  endif()
  set(kiv_boost_link_dir ${CMAKE_BINARY_DIR}/boost-only)
  file(MAKE_DIRECTORY ${kiv_boost_link_dir})
  file(CREATE_LINK ${KIV_BOOST_HEADERS} ${kiv_boost_link_dir}/boost SYMBOLIC)
  target_include_directories(kiv_boost_regex SYSTEM INTERFACE ${kiv_boost_link_dir})
endif()
