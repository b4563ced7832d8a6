# The bitmap reader and its conversions, against PIL and fixed figures.
kv_test(tkdrx_bitmap_tests SOURCES test_bitmap.cpp LIBS tkdrx_printer TIMEOUT 120)
