// The shared library's own unit: everything it exports comes from the engine's archive.
