# The standard library's types in demangled names (c++filt) as the source spells them,
# without ABI tags and clone suffixes: the names scripts/unused-allowed.txt gives the
# functions in, which scripts/check-unlinked and scripts/check-unused compare with.
s/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g
s/std::basic_string_view<char, std::char_traits<char> >/std::string_view/g
s/std::filesystem::__cxx11::path/std::filesystem::path/g
s/std::vector<([^<>]*), std::allocator<\1 ?> >/std::vector<\1>/g
s/\[abi:[^]]*\]//g
s/ \[clone [^]]*\]$//
