// Keeps the library target valid while its folder holds no sources yet.
