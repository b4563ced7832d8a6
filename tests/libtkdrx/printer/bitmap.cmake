# The bitmap reader and its conversions, against PIL and fixed figures.
kv_test(tkdrx_bitmap_tests SOURCES test_bitmap.cpp LIBS tkdrx_printer TIMEOUT 120)
# The BMP reader and its conversion under libFuzzer (scripts/fuzz.sh bitmap_tkdrx).
kv_fuzz_target(bitmap_tkdrx SOURCES fuzz/fuzz_bitmap_tkdrx.cpp LIBS tkdrx_printer)
