/*
 * Round-trips tiny RGBA images through PNG files in the temporary folder and gives the writer and
 * readers input they must refuse. The first test decodes with stb_image directly instead of
 * LoadPng, so a mistake shared by writer and reader cannot cancel out. The last test then uses
 * SavePng's output to check LoadPng and ReadPngSize.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stb_image.h>

#include "platform/render/ImageFile.h"

using namespace platform;

TEST(ImageFile, PngDecodesToTheSamePixels)
{
    Image image;
    image.width = 3;
    image.height = 2;
    // All six pixels differ, so swapped rows, columns or channels would show. The values stay
    // within a byte: i = 5 gives 200, 105, 35. Pixel 4 alone is half transparent.
    for (int i = 0; i < image.width * image.height; ++i)
        image.rgba.insert(image.rgba.end(), {std::uint8_t(40 * i), std::uint8_t(255 - 30 * i),
                                             std::uint8_t(7 * i), std::uint8_t(i == 4 ? 128 : 255)});
    const auto path = std::filesystem::temp_directory_path() / "boltworks_image_file_test.png";
    ASSERT_TRUE(SavePng(image, path));

    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels fixes the buffer at w * h * 4 bytes, whatever the file stores.
    stbi_uc* decoded = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, image.width);
    EXPECT_EQ(h, image.height);
    EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + w * h * 4), image.rgba);
    stbi_image_free(decoded);
    std::filesystem::remove(path);
}

TEST(ImageFile, MalformedImagesAndBadPathsAreRefused)
{
    Image shortRows;
    shortRows.width = 2;
    shortRows.height = 2;
    // 12 bytes, where 2 x 2 RGBA needs 16.
    shortRows.rgba.assign(12, 255);
    EXPECT_FALSE(SavePng(shortRows, std::filesystem::temp_directory_path() / "boltworks_never_written.png"));
    EXPECT_FALSE(SavePng(Image{}, std::filesystem::temp_directory_path() / "boltworks_never_written.png"));

    Image pixel;
    pixel.width = pixel.height = 1;
    pixel.rgba = {1, 2, 3, 4};
    EXPECT_FALSE(SavePng(pixel, "/nonexistent-folder/shot.png"));
}

// The size from the header alone, and the same refusals as a whole read.
TEST(ImageFile, LoadPngReadsWhatSavePngWroteAndRefusesWhatIsNoPicture)
{
    Image image;
    image.width = 2;
    image.height = 1;
    // The second pixel has alpha 0 yet must keep its colour.
    image.rgba = {10, 20, 30, 40, 200, 210, 220, 0};
    const auto dir = std::filesystem::temp_directory_path();
    const auto path = dir / "boltworks_load_png_test.png";
    ASSERT_TRUE(SavePng(image, path));
    std::string error;
    const auto loaded = LoadPng(path, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->width, 2);
    EXPECT_EQ(loaded->height, 1);
    EXPECT_EQ(loaded->rgba, image.rgba);
    const auto size = ReadPngSize(path, error);
    ASSERT_TRUE(size) << error;
    EXPECT_EQ(size->width, 2);
    EXPECT_EQ(size->height, 1);

    const auto text = dir / "boltworks_load_png_text.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(text) << "not a picture";
    struct Case
    {
        std::filesystem::path file;
        std::string error;
    };
    for (const Case& c :
         {Case{text, "is not a PNG file"}, Case{dir / "boltworks_no_such.png", "cannot be read"}})
    {
        // Cleared before both calls, so an old message cannot pass for a new one.
        error.clear();
        EXPECT_FALSE(LoadPng(c.file, error));
        // rfind from position 0 matches only a prefix, so the message may go on after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        error.clear();
        EXPECT_FALSE(ReadPngSize(c.file, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::filesystem::remove(path);
    std::filesystem::remove(text);
}
