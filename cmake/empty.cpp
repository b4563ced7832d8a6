// Shared libraries are assembled from components; this unit only gives CMake a source.
