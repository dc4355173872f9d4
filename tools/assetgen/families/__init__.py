"""One module per family of the pack; each defines build(pack)."""
